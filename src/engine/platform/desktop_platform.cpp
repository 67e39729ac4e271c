/*
 * Answers the engine's questions about the real device through SDL and a routing probe, keeping
 * the last network answer between calls.
 */
#include "engine/platform/desktop_platform.hpp"

#include <SDL.h>

#include "engine/core/log.hpp"
#include "engine/platform/route_probe.hpp"

namespace engine {

std::string DesktopPlatform::systemLanguage() const {
    std::string lang;
    // SDL lists the locales by preference, so the first is the user's choice. Its text belongs to
    // the list and must be copied before the list is freed; with no locale the result stays empty.
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        if (locales[0].language) lang = locales[0].language;
        SDL_free(locales);
    }
    return lang;
}

Reachability DesktopPlatform::reachability() const {
    const auto now = std::chrono::steady_clock::now();
    // read_ makes the first call probe at once, and the steady clock keeps the interval right when
    // the system time is changed.
    if (!read_ || now - readAt_ >= std::chrono::seconds(1)) {
        last_ = readRoutes();
        readAt_ = now;
        read_ = true;
    }
    return last_;
}

Reachability DesktopPlatform::readRoutes() {
    // Unknown (no sockets here) counts as online, as an unreadable answer always has.
    return probeRouteOut() == RouteOut::No ? Reachability::NotReachable : Reachability::ViaLocalNetwork;
}

bool DesktopPlatform::openUrl(const std::string& url) {
    if (!isSafeWebAddress(url)) {
        Log::error("Refused to open address that is not a plain http(s) URL: " + url);
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::error("Could not open " + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
