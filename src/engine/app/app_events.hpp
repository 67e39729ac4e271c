#pragma once
// What the app does when the system sends it to the background, brings it
// back, runs short of memory, resets the render device or ends the app.
// A phone delivers these from its own thread, right before it pauses or ends
// the app, so the save is made there, from an event watch, while the frame
// loop is held off by the frame lock; the rest runs on the main thread
// between frames.
#include <atomic>
#include <functional>
#include <mutex>

union SDL_Event;

namespace engine {

struct AppEventHandlers {
    std::function<void()> save;            // from the watch, under the frame lock
    std::function<void()> pauseSound;      // from the watch too: before the app is paused
    std::function<void()> resumeSound;     // back in the foreground
    std::function<void()> rebuildPictures; // the textures were lost (render device reset)
    std::function<void()> freeMemory;      // the system is short of memory
    std::function<void()> redraw;          // the window must be drawn again
};

class SdlAppEvents {
public:
    /// Installs the event watch. `frameLock` is held by the main loop around every frame.
    SdlAppEvents(std::mutex& frameLock, AppEventHandlers handlers);
    ~SdlAppEvents();
    SdlAppEvents(const SdlAppEvents&) = delete;
    SdlAppEvents& operator=(const SdlAppEvents&) = delete;

    /// On the main thread, between frames: does what the events since the last call asked for.
    void apply();
    /// The system is ending the app: the loop should stop (the save is made already).
    [[nodiscard]] bool terminating() const noexcept { return terminating_; }

    /// The watch itself (public for tests that push events).
    void onEvent(const SDL_Event& e);

private:
    enum Pending : unsigned { Resume = 1, Rebuild = 2, FreeMemory = 4 };
    std::mutex& frameLock_;
    AppEventHandlers handlers_;
    std::atomic<unsigned> pending_{0};
    std::atomic<bool> terminating_{false};
};

}  // namespace engine
