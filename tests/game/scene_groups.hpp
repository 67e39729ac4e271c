#pragma once
// The scene checks look at one group of the game scene at a time: each view, close-up card and
// lock panel shown alone (its holder shown, every other top-level object and group hidden).
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_object.hpp"

template <class Visit>
void forEachGroupAlone(engine::Scene& scene, Visit&& visit) {
    for (const auto& top : scene.root().children()) top->setActive(false);
    for (const char* holder : {"Views", "Closeups", "LockPanels"}) {
        engine::SceneObject& h = *scene.find(holder);
        h.setActive(true);
        for (const auto& group : h.children()) {
            for (const auto& other : h.children()) other->setActive(other == group);
            visit(*group);
        }
        for (const auto& group : h.children()) group->setActive(false);
        h.setActive(false);
    }
}
