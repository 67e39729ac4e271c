#pragma once
// The game's two scenes, loaded by name.
#include <string_view>

namespace game::scenes {
inline constexpr std::string_view Title = "TitleScene";
inline constexpr std::string_view Game = "Closet1";
}  // namespace game::scenes
