/*
 * Keeps a list of taps with their start times and draws each as a spreading, fading ring. Nothing
 * is stored per frame: size and strength follow from `now`, which must come from the same clock in
 * all three methods.
 */
#include "engine/render/tap_ripple.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/render/renderer.hpp"

namespace engine {

namespace {
constexpr float kStartRadius = 30, kWidth = 14, kDotRadius = 14;  // canvas pixels
constexpr double kDotSeconds = 0.2;

void ring(Renderer& renderer, Vec2 centre, float radius, float width, Color dark, Color light) {
    // Dark goes first and 1.8 times as wide, so it shows as a rim on both sides of the light ring
    // drawn over it.
    for (const auto& [colour, w] : {std::pair{dark, width * 1.8F}, std::pair{light, width}}) renderer.drawRing(centre, radius, w, colour);
}
}  // namespace

void TapRipples::add(Vec2 c, double now) {
    if (c.x < 0 || c.y < 0 || c.x > kCanvasWidth || c.y > kCanvasHeight) return;
    ripples_.push_back({c, now});
}

bool TapRipples::active(double now) const noexcept {
    return std::any_of(ripples_.begin(), ripples_.end(), [now](const Ripple& r) { return now - r.start < kSeconds; });
}

void TapRipples::draw(Renderer& renderer, const ViewTransform& view, double now) {
    // Finished ripples are removed only here, by the exact opposite of the test in `active`.
    std::erase_if(ripples_, [now](const Ripple& r) { return now - r.start >= kSeconds; });
    for (const Ripple& r : ripples_) {
        const float t = static_cast<float>(std::clamp((now - r.start) / kSeconds, 0.0, 1.0));
        // Fast at first, then slowing: at t = 0.5 the ease is 0.75 and the radius 30 + 110 * 0.75
        // = 112.5 canvas pixels.
        const float ease = 1 - (1 - t) * (1 - t);
        const Vec2 centre = view.canvasToScreen(r.at);
        // Full strength for the first half, then fading out.
        const float fade = t < 0.5F ? 1 : 2 * (1 - t);
        const Color dark{0.12F, 0.08F, 0.06F, 0.75F * fade}, light{1, 1, 1, fade};
        ring(renderer, centre, (kStartRadius + (kEndRadius - kStartRadius) * ease) * view.scale, kWidth * view.scale * (1 - 0.4F * t),
             dark, light);
        const double dot = (now - r.start) / kDotSeconds;
        if (dot < 1) ring(renderer, centre, kDotRadius * 0.5F * view.scale, kDotRadius * view.scale, dark, light);
    }
}

}  // namespace engine
