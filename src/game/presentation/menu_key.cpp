/*
 * When Escape is pressed, runs one of two handler lists, picked before the first call by whether
 * the menu is showing.
 */
#include "game/presentation/menu_key.hpp"

#include "engine/scene/scene_services.hpp"
#include "engine/scene/scene_object.hpp"

namespace game {

void MenuKey::update() {
    if (!services().input().keyPressed("Escape")) return;
    for (auto& call : menu->activeInHierarchy() ? onClose : onOpen) call();
}

}  // namespace game
