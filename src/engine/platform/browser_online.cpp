// In a page the browser itself says whether it is online: a socket there would be a
// WebSocket to somewhere, sent for real, where the desktop's probe sends nothing.
#include <emscripten.h>

#include "engine/platform/route_probe.hpp"

namespace engine {

RouteOut probeRouteOut() {
    const int online = EM_ASM_INT({ return typeof navigator.onLine === 'boolean' ? (navigator.onLine ? 1 : 0) : -1; });
    return online < 0 ? RouteOut::Unknown : online ? RouteOut::Yes : RouteOut::No;
}

}  // namespace engine
