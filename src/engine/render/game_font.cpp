#include "engine/render/game_font.hpp"

#include "engine/files/game_files.hpp"
#include "engine/files/sdl_files.hpp"
#include "engine/render/font_finder.hpp"

namespace engine {

std::optional<FontData> loadGameFont(const GameFiles& files, std::string& why) {
    FontData font;
    std::string readWhy;
    if (files.exists(kShippedFont)) {
        if (files.read(kShippedFont, font.bytes, readWhy) && !font.bytes.empty()) {
            font.name = files.describe(kShippedFont);
            return font;
        }
        why = "cannot read the font " + files.describe(kShippedFont) + ": " + readWhy;
        return std::nullopt;
    }
    const auto installed = findJapaneseFont(why);
    if (!installed) return std::nullopt;
    font.name = installed->string();
    if (!SdlFiles("").read(font.name, font.bytes, readWhy)) {
        why = "cannot read the font " + font.name + ": " + readWhy;
        return std::nullopt;
    }
    return font;
}

}  // namespace engine
