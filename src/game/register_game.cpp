#include "game/register_game.hpp"

#include "engine/scene/registry.hpp"

namespace game {

void registerGame(engine::Registry& /*registry*/) {}

}  // namespace game
