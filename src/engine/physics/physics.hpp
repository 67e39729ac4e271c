#pragma once
// The 2D physics step of a scene: moves bodies, then reports trigger overlaps
// (stay every step, exit once when a pair stops overlapping or one side is
// hidden), and answers circle-overlap queries. Every report and answer comes
// in tree order (see Scene): all stays of a step first, then all exits.
#include <set>
#include <utility>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

class Scene;
class SceneObject;

/// An object's collision area on the canvas.
struct Shape {
    bool circle = false;
    Vec2 centre;
    Vec2 half;  // box half extents
    float radius = 0;
};

[[nodiscard]] Shape shapeOf(const SceneObject& o);
[[nodiscard]] bool overlaps(const Shape& a, const Shape& b);

class Physics {
public:
    void step(Scene& scene, float dt);
    /// Shown collision areas overlapping a circle given in world units, in tree order.
    [[nodiscard]] std::vector<SceneObject*> overlapCircle(const Scene& scene, Vec2 worldCentre, float worldRadius) const;

private:
    std::vector<std::pair<SceneObject*, SceneObject*>> touching_;  // overlapping at the last step, first in tree order first
};

}  // namespace engine
