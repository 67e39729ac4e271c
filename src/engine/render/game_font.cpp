/*
 * Reads the bytes of a Latin and a Japanese face into memory, from the game files or from disk.
 * loadGameFonts tries the shipped pair, otherwise asks findFonts for installed files, and reports
 * failure as text; readFonts takes paths already chosen and turns the same text into an exception.
 * Both fill each FontData through the two small readers here.
 */
#include "engine/render/game_font.hpp"

#include <stdexcept>

#include "engine/core/data_files.hpp"
#include "engine/core/log.hpp"
#include "engine/files/game_files.hpp"
#include "engine/files/sdl_files.hpp"

namespace engine {

namespace {

// A file that reads well but holds no bytes fails too.
bool readShipped(const GameFiles& files, const char* path, FontData& out, std::string& why) {
    if (files.read(path, out.bytes, why) && !out.bytes.empty()) {
        out.name = files.describe(path);
        return true;
    }
    why = "cannot read the font " + files.describe(path) + (why.empty() ? std::string(": it is empty") : ": " + why);
    return false;
}

bool readInstalled(const std::filesystem::path& file, FontData& out, std::string& why) {
    out.name = file.string();
    if (SdlFiles("").read(out.name, out.bytes, why)) return true;
    why = "cannot read the font " + out.name + ": " + why;
    return false;
}

}  // namespace

std::optional<GameFonts> loadGameFonts(const GameFiles& files, std::string& why) {
    GameFonts fonts;
    try {
        fonts.breaks = LineBreaks::load(files);
    } catch (const DataError& e) {
        Log::error(std::string("Cannot read where lines break: ") + e.what());
    }
    // Both or neither: with one face absent the installed pair is used, but once both exist a
    // failed read ends the load instead of falling back.
    if (files.exists(kShippedLatinFont) && files.exists(kShippedJapaneseFont)) {
        if (!readShipped(files, kShippedLatinFont, fonts.latin, why) || !readShipped(files, kShippedJapaneseFont, fonts.japanese, why))
            return std::nullopt;
        return fonts;
    }
    const auto installed = findFonts(why);
    if (!installed || !readInstalled(installed->latin, fonts.latin, why) || !readInstalled(installed->japanese, fonts.japanese, why))
        return std::nullopt;
    return fonts;
}

GameFonts readFonts(const FontFiles& files) {
    GameFonts fonts;
    std::string why;
    if (!readInstalled(files.latin, fonts.latin, why) || !readInstalled(files.japanese, fonts.japanese, why))
        throw std::runtime_error(why);
    return fonts;
}

}  // namespace engine
