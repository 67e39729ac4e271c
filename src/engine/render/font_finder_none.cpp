#include "engine/render/font_finder.hpp"

namespace engine {

// Builds without fontconfig (a phone) draw with the fonts shipped among the game files.
std::optional<FontFiles> findFonts(std::string& why) {
    why = "this build finds no installed fonts; the game files must hold fonts/latin.ttf and fonts/japanese.ttf";
    return std::nullopt;
}

}  // namespace engine
