#pragma once
// A ring that spreads from where a finger landed, with a dot at its centre for
// the first moment, drawn over the scene: every tap shows where it was taken,
// also on a spot that does nothing. Large and slow enough to be seen beside a
// fingertip, dark under light so it reads on bright walls and dark nights alike.
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/camera.hpp"

namespace engine {

class Renderer;

class TapRipples {
public:
    static constexpr double kSeconds = 0.6;
    static constexpr float kEndRadius = 140;  // canvas pixels, the ring at its widest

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
