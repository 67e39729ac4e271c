#pragma once
// A short ring that spreads from where a finger landed, drawn over the scene,
// so every tap shows it was taken, also on a spot that does nothing.
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/camera.hpp"

namespace engine {

class Renderer;

class TapRipples {
public:
    static constexpr double kSeconds = 0.35;

    /// A press at a canvas point, at game time `now`. Points outside the canvas are ignored.
    void add(Vec2 canvas, double now);
    /// Draws the rings still running; call after the scene.
    void draw(Renderer& renderer, const ViewTransform& view, double now);
    /// True while a ring is running: the frame changes from one to the next.
    [[nodiscard]] bool active(double now) const noexcept;

private:
    struct Ripple {
        Vec2 at;
        double start;
    };
    std::vector<Ripple> ripples_;
};

}  // namespace engine
