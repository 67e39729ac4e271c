#pragma once
#include <string>

namespace engine {
class Registry;
}

namespace game {

/// The scene the game opens in.
inline const std::string kFirstScene = "Closet1";

/// Registers every behaviour class of the game with the engine.
void registerGame(engine::Registry& registry);

}  // namespace game
