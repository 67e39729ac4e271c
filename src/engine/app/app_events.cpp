/*
 * Splits the system's app events between two moments. The watch calls onEvent() as SDL delivers an
 * event: saving and pausing sound happen right there under the frame lock, while other work is
 * only marked as bits in pending_. apply() later collects those bits and runs their handlers.
 */
#include "engine/app/app_events.hpp"

#include <SDL.h>

#include <exception>
#include <string>

#include "engine/core/log.hpp"

namespace engine {

namespace {

int watch(void* self, SDL_Event* e) {
    // Called from C, maybe on the system's thread: nothing may be thrown through it.
    try {
        static_cast<SdlAppEvents*>(self)->onEvent(*e);
    } catch (const std::exception& x) {
        Log::error(std::string("Handling an app event failed: ") + x.what());
    }
    // SDL ignores what an event watch returns.
    return 1;
}

}  // namespace

SdlAppEvents::SdlAppEvents(std::mutex& frameLock, AppEventHandlers handlers) : frameLock_(frameLock), handlers_(std::move(handlers)) {
    // Installed last: an event may arrive at once on another thread and needs the members ready.
    SDL_AddEventWatch(watch, this);
}

SdlAppEvents::~SdlAppEvents() { SDL_DelEventWatch(watch, this); }

void SdlAppEvents::onEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_APP_WILLENTERBACKGROUND: {
            // Saved here, not from the queue: by the time the queue is read the app may be paused or gone.
            const std::lock_guard lock(frameLock_);
            if (handlers_.save) handlers_.save();
            if (handlers_.pauseSound) handlers_.pauseSound();
            break;
        }
        case SDL_APP_TERMINATING: {
            const std::lock_guard lock(frameLock_);
            // The exchange lets only the first terminating event save.
            if (!terminating_.exchange(true) && handlers_.save) handlers_.save();
            break;
        }
        case SDL_APP_DIDENTERFOREGROUND: pending_ |= Resume; break;
        case SDL_APP_LOWMEMORY: pending_ |= FreeMemory; break;
        case SDL_RENDER_DEVICE_RESET:
        case SDL_RENDER_TARGETS_RESET: pending_ |= Rebuild; break;
        default: break;
    }
}

void SdlAppEvents::apply() {
    // Reads and clears in one step, so a bit set during the handlers waits for the next call.
    // Repeated events merge into one bit.
    const unsigned p = pending_.exchange(0);
    if (p == 0) return;
    if ((p & FreeMemory) && handlers_.freeMemory) {
        Log::info("Memory is short: letting go of the pictures kept");
        handlers_.freeMemory();
    }
    if ((p & Rebuild) && handlers_.rebuildPictures) handlers_.rebuildPictures();
    if ((p & Resume) && handlers_.resumeSound) handlers_.resumeSound();
    // Last, so it draws with the rebuilt pictures. Resume and Rebuild together (1 | 2 = 3) redraw
    // once; FreeMemory alone does not redraw.
    if ((p & (Rebuild | Resume)) && handlers_.redraw) handlers_.redraw();
}

}  // namespace engine
