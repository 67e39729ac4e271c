#pragma once
// The letterbox that fits the reference canvas into the window, and the
// orthographic main camera that maps the canvas to world units.
#include <algorithm>

#include "engine/core/math.hpp"

namespace engine {

struct ViewTransform {
    float scale = 1;
    Vec2 offset;

    static ViewTransform fit(float windowW, float windowH) {
        ViewTransform v;
        v.scale = std::min(windowW / kCanvasWidth, windowH / kCanvasHeight);
        v.offset = {(windowW - kCanvasWidth * v.scale) / 2, (windowH - kCanvasHeight * v.scale) / 2};
        return v;
    }
    [[nodiscard]] Vec2 screenToCanvas(Vec2 s) const noexcept { return {(s.x - offset.x) / scale, (s.y - offset.y) / scale}; }
    [[nodiscard]] Vec2 canvasToScreen(Vec2 c) const noexcept { return {c.x * scale + offset.x, c.y * scale + offset.y}; }
};

class Camera {
public:
    /// Half the canvas height in world units; the world origin is the canvas centre, y up.
    float orthoSize = 5;

    [[nodiscard]] float pixelsPerUnit() const noexcept { return kCanvasHeight / (2 * orthoSize); }
    [[nodiscard]] Vec2 canvasToWorld(Vec2 c) const noexcept {
        return {(c.x - kCanvasWidth / 2) / pixelsPerUnit(), (kCanvasHeight / 2 - c.y) / pixelsPerUnit()};
    }
    [[nodiscard]] Vec2 worldToCanvas(Vec2 w) const noexcept {
        return {w.x * pixelsPerUnit() + kCanvasWidth / 2, kCanvasHeight / 2 - w.y * pixelsPerUnit()};
    }
    /// Screen (window pixel) point to world; the depth passes through.
    [[nodiscard]] Vec3 screenToWorld(Vec3 screen) const noexcept {
        const Vec2 w = canvasToWorld(view.screenToCanvas({screen.x, screen.y}));
        return {w.x, w.y, screen.z};
    }

    ViewTransform view;  // kept in step with the window by the engine
};

}  // namespace engine
