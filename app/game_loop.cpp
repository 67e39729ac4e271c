#include "game_loop.hpp"

#include <algorithm>

#include "engine/app/engine.hpp"
#include "engine/app/sdl_host.hpp"
#include "engine/audio/sdl_mixer_audio.hpp"
#include "engine/render/sdl_renderer.hpp"

namespace {

engine::AppEventHandlers lifecycleHandlers(engine::Engine& game, engine::SdlHost& host, engine::SdlMixerAudio* mixer) {
    return {
        [&game] { game.saveAndWait(); },
        [mixer] { if (mixer) mixer->pauseAll(); },
        [mixer] { if (mixer) mixer->resumeAll(); },
        [&host] { host.renderer().dropTextures(); },
        [&host] { host.renderer().dropTextures(); },
        [&game] { game.redraw(); },
    };
}

}  // namespace

GameLoop::GameLoop(engine::Engine& game, engine::SdlHost& host, engine::SdlMixerAudio* mixer)
    : game_(game), host_(host), mixer_(mixer), lifecycle_(frameLock_, lifecycleHandlers(game, host, mixer)),
      // Headless frames are 1/60 s of fixed length, 60 per second.
      period_(1.0 / (host.headless() ? 60.0 : host.refreshRate())), last_(host.seconds()), next_(last_) {}

bool GameLoop::frame() {
    if (game_.quitRequested() || lifecycle_.terminating()) return false;
    events_.clear();
    host_.poll(events_);
    lifecycle_.apply();
    if (host_.takeExposed()) game_.redraw();
    const double now = host_.seconds();
    const bool fixed = host_.headless();
    const float dt = fixed ? 1.0F / 60.0F : static_cast<float>(std::min(now - last_, 0.1));
    last_ = now;
    ++frames_;
    const std::lock_guard lock(frameLock_);
    game_.frame(events_, dt, fixed ? static_cast<double>(frames_) / 60.0 : now);
    // The sound device (tens of ms with a sound server) and the music's decoding wait until the
    // first view is on screen; what the game asked for meanwhile starts now.
    if (frames_ == 1 && mixer_) mixer_->open();
    return true;
}

void GameLoop::waitForNextFrame() {
    // One frame per display refresh at most, vsync or not (a frame that looks like the last
    // one is not drawn at all).
    next_ += period_;
    if (next_ < host_.seconds() - period_) next_ = host_.seconds();  // fell behind: do not race to catch up
    host_.waitUntil(next_);
}

void GameLoop::finish() {
    const std::lock_guard lock(frameLock_);
    game_.shutdown();
}

void runDesktopLoop(GameLoop& loop) {
    while (loop.frame()) loop.waitForNextFrame();
    loop.finish();
}
