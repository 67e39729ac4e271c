#pragma once
// Small behaviours a scene may put on its objects: lines that follow two
// objects, a piece pushed around by a finger, and a keeper that holds its
// object inside a fixed box of the world.
#include "engine/core/math.hpp"
#include "engine/scene/components.hpp"
#include "engine/scene/behaviour.hpp"
#include "engine/scene/registry.hpp"

namespace game {

/// Draws a straight line from a far-end object to its own object, every frame.
/// The four classes differ only in the name of the far-end field.
template <int Which>
class LineDrawerOf : public engine::Behaviour {
public:
    static constexpr const char* kFarEnd[] = {"objectA", "objectB", "objectC", "objectD"};
    static void describe(engine::ClassBuilder<LineDrawerOf>& c) {
        c.optionalObject(kFarEnd[Which], &LineDrawerOf::farEnd).colour("lineColor", &LineDrawerOf::lineColor, engine::Color{1, 0, 0, 1});
    }

    /// Takes the object's own line with two points in `lineColor` (read once, here).
    void start() override;
    void update() override;

    engine::SceneObject* farEnd = nullptr;
    engine::Color lineColor{1, 0, 0, 1};
};

using LineDrawer = LineDrawerOf<0>;
using LineDrawer2 = LineDrawerOf<1>;
using LineDrawer3 = LineDrawerOf<2>;
using LineDrawer4 = LineDrawerOf<3>;

/// Moves its body with the first touch on the screen, keeping the offset the
/// finger had from the body when the touch began; stops it when the touch ends.
class Objectmove : public engine::Behaviour {
public:
    static void describe(engine::ClassBuilder<Objectmove>& c) { c.needs(engine::needs::body()); }
    void start() override;
    void update() override;

private:
    float deltaX_ = 0;
    float deltaY_ = 0;
    engine::Body* rb_ = nullptr;
};

/// Keeps its object inside x -2..2, y -2..4 of the world, at depth 0.
class Stayinside : public engine::Behaviour {
public:
    static void describe(engine::ClassBuilder<Stayinside>&) {}
    void update() override;
};

void registerSmallMovers(engine::Registry& registry);

}  // namespace game
