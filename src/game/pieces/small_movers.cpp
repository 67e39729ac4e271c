/*
 * Moves or draws simple things every frame. The line drawers copy two world positions into a line,
 * Objectmove turns the first touch into a move of its body, and Stayinside clamps its object's
 * position. Each works on its own object and shares no state with the others.
 */
#include "game/pieces/small_movers.hpp"

#include <algorithm>

#include "engine/scene/scene_services.hpp"
#include "engine/scene/scene.hpp"

namespace game {

template <int Which>
void LineDrawerOf<Which>::start() {
    if (!object().line) object().line.emplace();
    // The update writes points 0 and 1 by index, so both must exist beforehand.
    object().line->points.assign(2, {});
    object().line->color = lineColor;
}

template <int Which>
void LineDrawerOf<Which>::update() {
    auto& line = object().line;
    if (!line) return;
    // A missing far end empties the line for good.
    if (!farEnd) {
        line->points.clear();
        return;
    }
    // Once emptied, the line fails this test, so it stays empty even if a far end is set again.
    if (line->points.size() != 2) return;
    line->points[0] = farEnd->worldPosition();
    line->points[1] = object().worldPosition();
}

template class LineDrawerOf<0>;
template class LineDrawerOf<1>;
template class LineDrawerOf<2>;
template class LineDrawerOf<3>;

void Objectmove::start() {
    rb_ = object().body ? &*object().body : nullptr;
}

void Objectmove::update() {
    const auto& input = services().input();
    // Without a body there is nothing to move, and touch 0 may be read only when there is a touch.
    if (input.touchCount() == 0 || !rb_) return;
    const engine::Touch touch = input.touch(0);
    const engine::Vec3 w = scene().camera.screenToWorld({touch.position.x, touch.position.y, 0});
    const engine::Vec3 at = object().worldPosition();
    switch (touch.phase) {
        case engine::TouchPhase::Began:
            // The offset keeps the body from jumping to the finger: a touch at x 1.5 on a body at
            // 1.0 stores 0.5, and moving the finger to 2.0 asks for 1.5.
            deltaX_ = w.x - at.x;
            deltaY_ = w.y - at.y;
            break;
        case engine::TouchPhase::Moved: rb_->pendingMove = engine::Vec2{w.x - deltaX_, w.y - deltaY_}; break;
        case engine::TouchPhase::Ended: rb_->velocity = {}; break;
        default: break;
    }
}

void Stayinside::update() {
    const engine::Vec3 p = object().worldPosition();
    // The depth is set to 0 as well, whatever it was: (3, -5, 7) becomes (2, -2, 0).
    object().setWorldPosition({std::clamp(p.x, -2.0F, 2.0F), std::clamp(p.y, -2.0F, 4.0F), 0});
}

void registerSmallMovers(engine::Registry& registry) {
    registry.add<LineDrawer>("LineDrawer");
    registry.add<LineDrawer2>("LineDrawer2");
    registry.add<LineDrawer3>("LineDrawer3");
    registry.add<LineDrawer4>("LineDrawer4");
    registry.add<Objectmove>("Objectmove");
    registry.add<Stayinside>("Stayinside");
}

}  // namespace game
