#include "game/register_game.hpp"

#include "engine/scene/registry.hpp"
#include "game/escape/closet1_manager.hpp"
#include "game/escape/item_bar.hpp"
#include "game/pieces/double_click_button.hpp"
#include "game/pieces/position_sensor.hpp"

namespace game {

void registerGame(engine::Registry& registry) {
    registry.add<Closet1Manager>("Closet1Manager");
    registry.add<ItemBar>("ItemBar");
    registry.add<DoubleClickButton>("DoubleClickButton");
    registerPlacementPuzzles(registry);
}

}  // namespace game
