#include "game/presentation/menu_key.hpp"

#include "engine/app/engine.hpp"
#include "engine/scene/scene_object.hpp"

namespace game {

void MenuKey::update() {
    if (!engine().input().keyPressed("Escape")) return;
    for (auto& call : menu->activeInHierarchy() ? onClose : onOpen) call();
}

}  // namespace game
