#include "engine/render/font_finder.hpp"

namespace engine {

// Builds without fontconfig (a phone) draw with the font shipped among the game files.
std::optional<std::filesystem::path> findJapaneseFont(std::string& why) {
    why = "this build finds no installed fonts; the game files must hold the font";
    return std::nullopt;
}

}  // namespace engine
