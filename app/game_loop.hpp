#pragma once
// The game's frames: one call of `frame()` reads input, applies the system's
// lifecycle events and steps the game. The desktop loop calls it and sleeps
// until the next display refresh; a browser calls it from its own frame
// callback and does the pacing itself.
#include <mutex>
#include <vector>

#include "engine/app/app_events.hpp"
#include "engine/input/input.hpp"

namespace engine {
class Engine;
class SdlHost;
class SdlMixerAudio;
}  // namespace engine

/// The game steps 1/60 s at a time, in a window as in the tests: as many steps as the time that
/// passed, at most a tenth of a second of them.
inline constexpr float kStep = 1.0F / 60.0F;
class FixedSteps {
public:
    static constexpr int kMaxSteps = 6;
    /// The steps due after `elapsed` more seconds; the first frame always steps once.
    int stepsFor(double elapsed, bool first);

private:
    double owed_ = 0;
};

class GameLoop {
public:
    /// `mixer` may be null (no sound device); its device is opened once the first frame is shown.
    GameLoop(engine::Engine& game, engine::SdlHost& host, engine::SdlMixerAudio* mixer);
    GameLoop(const GameLoop&) = delete;
    GameLoop& operator=(const GameLoop&) = delete;

    /// One frame; false, without stepping, once the game has ended or the system ends the app.
    bool frame();
    /// Sleeps until the next frame is due: one per display refresh at most; headless, 60 a second.
    void waitForNextFrame();
    /// Ends the game: the snapshot is on disk when this returns.
    void finish();

private:
    engine::Engine& game_;
    engine::SdlHost& host_;
    engine::SdlMixerAudio* mixer_;
    std::mutex frameLock_;  // a phone's lifecycle events arrive on its own thread
    engine::SdlAppEvents lifecycle_;
    std::vector<engine::InputEvent> events_;
    FixedSteps clock_;
    double period_;
    double last_;
    double next_;
    long frames_ = 0;
};

/// Frames until the game ends, then its shutdown.
void runDesktopLoop(GameLoop& loop);
