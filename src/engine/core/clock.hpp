#pragma once
// The game clock: advanced once at the start of every frame. Game code reads
// only this, never the wall clock, so tests step frames instead of sleeping.

namespace engine {

class Clock {
public:
    /// Game time in seconds since the app started.
    [[nodiscard]] double time() const noexcept { return time_; }
    /// Length of the current frame in seconds.
    [[nodiscard]] float deltaTime() const noexcept { return delta_; }
    /// Time since the application started, as read at the start of the frame.
    [[nodiscard]] double realtimeSinceStartup() const noexcept { return realtime_; }
    [[nodiscard]] long frameCount() const noexcept { return frames_; }

    void beginFrame(float delta, double realtime) noexcept {
        delta_ = delta;
        time_ += delta;
        realtime_ = realtime;
        ++frames_;
    }

private:
    double time_ = 0;
    float delta_ = 0;
    double realtime_ = 0;
    long frames_ = 0;
};

}  // namespace engine
