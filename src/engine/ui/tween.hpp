#pragma once
// Value tweens: drive a value from its current value to a target over a
// duration of game time, on an ease-out curve.
#include <functional>
#include <vector>

namespace engine {

/// The ease-out curve used by every tween: fast start, gentle arrival.
[[nodiscard]] inline float easeOut(float t) noexcept {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return 1 - (1 - t) * (1 - t);
}

class Tweens {
public:
    /// Starts a tween reading the start value now; `set` receives each new value.
    void to(const std::function<float()>& get, std::function<void(float)> set, float target, float duration) {
        tweens_.push_back({get(), target, duration, 0, std::move(set)});
    }
    /// Advances every tween; a finished tween sets the exact target and goes away.
    void advance(float dt) {
        for (auto& t : tweens_) {
            t.elapsed += dt;
            // Frame deltas summed in floats fall a hair short of whole durations.
            const float p = t.duration <= 0 ? 1 : (t.elapsed + 1e-5F) / t.duration;
            t.set(p >= 1 ? t.target : t.from + (t.target - t.from) * easeOut(p));
        }
        std::erase_if(tweens_, [](const Tween& t) { return t.duration <= 0 || t.elapsed + 1e-5F >= t.duration; });
    }
    [[nodiscard]] size_t running() const noexcept { return tweens_.size(); }

private:
    struct Tween {
        float from, target, duration, elapsed;
        std::function<void(float)> set;
    };
    std::vector<Tween> tweens_;
};

}  // namespace engine
