/*
 * Moves the bodies of a scene, tests its collision areas pair by pair and notifies the behaviours
 * on both sides. A step first moves everything, then freezes the shapes, sends stays while
 * collecting the current pairs, and finds the exits by comparing these with touching_ from the
 * step before. The same shape and overlap helpers serve the circle query and pointer hit testing.
 */
#include "engine/physics/physics.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/scene/behaviour.hpp"
#include "engine/scene/scene.hpp"

namespace engine {

// The result is in canvas coordinates, with offset and size both multiplied by the object's scale.
// An object without a collider gets the shape of a default one.
Shape shapeOf(const SceneObject& o) {
    const Rect r = o.canvasRect();
    const Collider c = o.collider.value_or(Collider{});
    Shape s;
    s.centre = {r.centre().x + c.offset.x * o.scale, r.centre().y + c.offset.y * o.scale};
    if (c.shape == ColliderShape::Circle) {
        s.circle = true;
        // Without a positive radius the circle fits the shorter side: an 80 by 60 rectangle at
        // scale 2 gives 60 / 2 * 2 = 60.
        s.radius = (c.radius > 0 ? c.radius : std::min(r.w, r.h) / 2) * o.scale;
    } else {
        // Both sides must be positive to count; otherwise the box covers the object's whole
        // rectangle.
        const Vec2 size = (c.size.x > 0 && c.size.y > 0) ? c.size : Vec2{r.w, r.h};
        s.half = {size.x / 2 * o.scale, size.y / 2 * o.scale};
    }
    return s;
}

namespace {

// Measures from the circle's centre to the nearest point of the box; an axis on which the centre
// lies within the box adds 0. For a box at the origin with half extents 10 and a circle at (13,
// 14) of radius 5, dx is 3 and dy 4, and 25 <= 25 counts as touching.
bool circleBox(Vec2 c, float radius, const Shape& box) {
    const float dx = std::max(std::abs(c.x - box.centre.x) - box.half.x, 0.0F);
    const float dy = std::max(std::abs(c.y - box.centre.y) - box.half.y, 0.0F);
    return dx * dx + dy * dy <= radius * radius;
}

}  // namespace

bool overlaps(const Shape& a, const Shape& b) {
    if (a.circle && b.circle) {
        const float dx = a.centre.x - b.centre.x, dy = a.centre.y - b.centre.y;
        const float r = a.radius + b.radius;
        return dx * dx + dy * dy <= r * r;
    }
    if (a.circle) return circleBox(a.centre, a.radius, b);
    if (b.circle) return circleBox(b.centre, b.radius, a);
    return std::abs(a.centre.x - b.centre.x) <= a.half.x + b.half.x && std::abs(a.centre.y - b.centre.y) <= a.half.y + b.half.y;
}

void Physics::step(Scene& scene, float dt) {
    std::vector<SceneObject*> areas;
    const std::vector<SceneObject*> tree = scene.allObjects();
    for (SceneObject* o : tree) {
        if (!o->activeInHierarchy()) continue;
        if (o->body) {
            // A pending move replaces the velocity for this step and is used up by it. Both ways
            // of moving keep z.
            if (o->body->pendingMove) {
                const Vec3 now = o->worldPosition();
                o->setWorldPosition({o->body->pendingMove->x, o->body->pendingMove->y, now.z});
                o->body->pendingMove.reset();
            } else if (o->body->velocity.x != 0 || o->body->velocity.y != 0) {
                const Vec3 now = o->worldPosition();
                o->setWorldPosition({now.x + o->body->velocity.x * dt, now.y + o->body->velocity.y * dt, now.z});
            }
        }
        if (o->collider) areas.push_back(o);
    }

    std::vector<std::pair<SceneObject*, SceneObject*>> now;  // in tree order, as found
    std::vector<Shape> shapes;
    shapes.reserve(areas.size());
    // Taken once, after all moves, so the outcome does not depend on which body moved first. An
    // object moved by a notification keeps its old shape until the next step.
    for (SceneObject* o : areas) shapes.push_back(shapeOf(*o));
    // A hidden object hears no stay, but it still gets the exit, since being hidden is one of the
    // ways a pair ends.
    auto deliver = [](SceneObject* to, SceneObject* other, bool stay) {
        if (!to->activeInHierarchy() && stay) return;
        // Copy the list: a notification must not see behaviours added meanwhile.
        std::vector<Behaviour*> targets;
        for (const auto& b : to->behaviours()) targets.push_back(b.get());
        for (Behaviour* b : targets) stay ? b->onTriggerStay(*other) : b->onTriggerExit(*other);
    };
    for (size_t i = 0; i < areas.size(); ++i) {
        // Starting at i + 1 meets each pair once, with the object earlier in the tree first.
        for (size_t j = i + 1; j < areas.size(); ++j) {
            SceneObject* a = areas[i];
            SceneObject* b = areas[j];
            // Two solid areas report nothing to each other; at least one must be a trigger.
            if (!a->collider->trigger && !b->collider->trigger) continue;
            if (a->behaviours().empty() && b->behaviours().empty()) continue;
            if (!overlaps(shapes[i], shapes[j])) continue;
            // A completion call may hide objects during the step; they stop hearing at once.
            if (!a->activeInHierarchy() || !b->activeInHierarchy()) continue;
            now.emplace_back(a, b);
            deliver(a, b, true);
            deliver(b, a, true);
        }
    }
    // Leaves in tree order too, by where the two areas stand in the tree now (never by address).
    const std::set<std::pair<SceneObject*, SceneObject*>> still(now.begin(), now.end());
    std::vector<std::pair<SceneObject*, SceneObject*>> gone;
    for (const auto& pair : touching_)
        if (!still.count(pair)) gone.push_back(pair);
    if (!gone.empty()) {
        std::unordered_map<const SceneObject*, size_t> index;
        for (size_t i = 0; i < tree.size(); ++i) index.emplace(tree[i], i);
        // Pairs become tree positions so that they can be sorted: (2, 5), (1, 7), (2, 3) are
        // delivered as (1, 7), (2, 3), (2, 5).
        std::vector<std::pair<size_t, size_t>> left;
        for (const auto& [a, b] : gone) left.emplace_back(index.at(a), index.at(b));
        std::sort(left.begin(), left.end());
        for (const auto& [a, b] : left) {
            deliver(tree[a], tree[b], false);
            deliver(tree[b], tree[a], false);
        }
    }
    // These pairs are what the next step compares against to find its exits.
    touching_ = std::move(now);
}

std::vector<SceneObject*> Physics::overlapCircle(const Scene& scene, Vec2 worldCentre, float worldRadius) const {
    Shape probe;
    probe.circle = true;
    probe.centre = scene.camera.worldToCanvas(worldCentre);
    // Areas are compared on the canvas, so the radius is converted too: 0.5 units at 100 pixels
    // per unit is 50.
    probe.radius = worldRadius * scene.camera.pixelsPerUnit();
    std::vector<SceneObject*> out;
    for (SceneObject* o : scene.allObjects())
        if (o->collider && o->activeInHierarchy() && overlaps(probe, shapeOf(*o))) out.push_back(o);
    return out;
}

}  // namespace engine
