/*
 * Shakes refused controls by moving their x around a remembered rest position, which advance
 * restores when the time is up.
 */
#include "game/escape/wiggle.hpp"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_object.hpp"

namespace game {

void Wiggles::add(engine::SceneObject& object, double now) {
    for (auto& s : shakes_)
        if (s.object == &object) {
            // Only the time restarts: x may be in mid-swing now, and taking it as the rest
            // position would leave the control displaced.
            s.start = now;
            return;
        }
    shakes_.push_back({&object, object.rect.x, now});
}

void Wiggles::advance(double now) {
    for (auto& s : shakes_) {
        // At t = 1/12 the sine is 1, so the offset is 16 * 11/12, about 14.7 pixels.
        const double t = std::clamp((now - s.start) / kSeconds, 0.0, 1.0);
        // Three swings, each smaller than the one before.
        const double offset = kReach * std::sin(t * 6 * 3.14159265358979) * (1 - t);
        s.object->rect.x = s.restX + static_cast<float>(offset);
    }
    std::erase_if(shakes_, [now](const Shake& s) {
        if (now - s.start < kSeconds) return false;
        s.object->rect.x = s.restX;
        return true;
    });
}

}  // namespace game
