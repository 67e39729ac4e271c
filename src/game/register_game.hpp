#pragma once
#include <string>

#include "game/progress/scene_names.hpp"

namespace engine {
class Registry;
}

namespace game {

/// The scene the game opens in.
inline const std::string kFirstScene{scenes::Title};

/// Registers every behaviour class of the game with the engine.
void registerGame(engine::Registry& registry);

}  // namespace game
