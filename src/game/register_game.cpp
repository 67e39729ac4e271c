#include "game/register_game.hpp"

#include "engine/scene/registry.hpp"
#include "game/escape/closet1_manager.hpp"

namespace game {

void registerGame(engine::Registry& registry) { registry.add<Closet1Manager>("Closet1Manager"); }

}  // namespace game
