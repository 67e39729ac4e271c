#include "game_loop.hpp"

#include <algorithm>

#include "engine/app/engine.hpp"
#include "engine/app/sdl_host.hpp"
#include "engine/audio/sdl_mixer_audio.hpp"
#include "engine/render/sdl_renderer.hpp"

namespace {

engine::AppEventHandlers lifecycleHandlers(engine::Engine& game, engine::SdlHost& host, engine::SdlMixerAudio* mixer) {
    // A lost render device and a shortage of memory are met alike: the textures go, made again when next drawn.
    const auto dropTextures = [&host] { host.renderer().dropTextures(); };
    return {
        .save = [&game] { game.saveAndWait(); },
        .pauseSound = [mixer] { if (mixer) mixer->pauseAll(); },
        .resumeSound = [mixer] { if (mixer) mixer->resumeAll(); },
        .rebuildPictures = dropTextures,
        .freeMemory = dropTextures,
        .redraw = [&game] { game.redraw(); },
    };
}

}  // namespace

GameLoop::GameLoop(engine::Engine& game, engine::SdlHost& host, engine::SdlMixerAudio* mixer)
    : game_(game), host_(host), mixer_(mixer), lifecycle_(frameLock_, lifecycleHandlers(game, host, mixer)),
      // Headless frames are 1/60 s of fixed length, 60 per second.
      period_(1.0 / (host.headless() ? 60.0 : host.refreshRate())), last_(host.seconds()), next_(last_) {}

bool GameLoop::frame() {
    if (game_.quitRequested() || lifecycle_.terminating()) return false;
    host_.poll(events_);  // kept until a step takes them
    lifecycle_.apply();
    if (host_.takeExposed()) game_.redraw();
    const double now = host_.seconds();
    const int steps = host_.headless() ? 1 : clock_.stepsFor(now - last_, frames_ == 0);
    last_ = now;
    if (steps == 0) return true;  // a display faster than the game's steps: this one shows the last
    const std::lock_guard lock(frameLock_);
    const long drawn = game_.framesDrawn();
    const bool input = !events_.empty();
    for (int i = 0; i < steps; ++i) {
        ++frames_;
        static const std::vector<engine::InputEvent> none;
        // Headless, the game's time is the steps' own; in a window, the clock's.
        game_.frame(i == 0 ? events_ : none, kStep, host_.headless() ? static_cast<double>(frames_) * kStep : now, i == steps - 1);
    }
    events_.clear();
    // A frame that showed nothing new and took no input has time to spare: a sound asked to be
    // decoded ahead is decoded there, one per frame.
    if (mixer_ && frames_ > steps && !input && game_.framesDrawn() == drawn) mixer_->prepareOne();
    // The sound device (tens of ms with a sound server) and the music's decoding wait until the
    // first view is on screen; what the game asked for meanwhile starts now.
    if (frames_ == steps && mixer_) mixer_->open();
    return true;
}

int FixedSteps::stepsFor(double elapsed, bool first) {
    owed_ += std::max(elapsed, 0.0);
    int steps = static_cast<int>(owed_ / kStep + 1e-6);
    if (steps > kMaxSteps) {
        // Far behind (a stall, a debugger, a sleeping laptop): the game goes on from now, not in a rush.
        steps = kMaxSteps;
        owed_ = 0;
    } else {
        owed_ = std::max(owed_ - steps * kStep, 0.0);
    }
    return first ? std::max(steps, 1) : steps;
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
