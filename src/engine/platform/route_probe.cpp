#include "engine/platform/route_probe.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {

// Connecting a datagram socket only picks a route: nothing goes out. The
// addresses are reserved for documentation, so no real host is ever named; any
// address off the local networks takes the default route.
RouteOut probe(int family) {
    const int fd = ::socket(family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return RouteOut::Unknown;
    int rc = -1;
    if (family == AF_INET) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(53);
        ::inet_pton(AF_INET, "203.0.113.1", &a.sin_addr);
        rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a);
    } else {
        sockaddr_in6 a{};
        a.sin6_family = AF_INET6;
        a.sin6_port = htons(53);
        ::inet_pton(AF_INET6, "2001:db8::1", &a.sin6_addr);
        rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a);
    }
    const int e = errno;
    ::close(fd);
    if (rc == 0) return RouteOut::Yes;
    return e == ENETUNREACH || e == EHOSTUNREACH || e == EADDRNOTAVAIL || e == EAFNOSUPPORT ? RouteOut::No : RouteOut::Unknown;
}

}  // namespace

RouteOut probeRouteOut() {
    const RouteOut v4 = probe(AF_INET);
    if (v4 == RouteOut::Yes) return v4;
    const RouteOut v6 = probe(AF_INET6);
    if (v6 == RouteOut::Yes) return v6;
    return v4 == RouteOut::No && v6 == RouteOut::No ? RouteOut::No : RouteOut::Unknown;
}

}  // namespace engine
