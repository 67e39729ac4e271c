#pragma once
// Whether the device has a route out to the internet, asked of the system's
// routing through a socket (no packet is sent), so it works where the routing
// table cannot be read (a phone app may not read /proc/net).
namespace engine {

enum class RouteOut { Yes, No, Unknown };

/// A route to a public IPv4 or IPv6 address exists (Yes), none does (No), or sockets
/// cannot be made here (Unknown).
[[nodiscard]] RouteOut probeRouteOut();

}  // namespace engine
