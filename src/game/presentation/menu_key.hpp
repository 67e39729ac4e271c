#pragma once
// Escape opens the in-game menu and closes it again, as on any desktop game.
// Sits on an object that is always shown; the menu's own handlers do the work.
#include <functional>
#include <vector>

#include "engine/scene/behaviour.hpp"
#include "engine/scene/registry.hpp"

namespace game {

class MenuKey : public engine::Behaviour {
public:
    static void describe(engine::ClassBuilder<MenuKey>& c) {
        c.object("menu", &MenuKey::menu).handlers("onOpen", &MenuKey::onOpen).handlers("onClose", &MenuKey::onClose);
    }
    void update() override;

    engine::SceneObject* menu = nullptr;
    std::vector<std::function<void()>> onOpen;
    std::vector<std::function<void()>> onClose;
};

}  // namespace game
