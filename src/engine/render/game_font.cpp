/*
 * Loads a Latin and a Japanese face into memory, with the line break marks beside them.
 * loadGameFonts takes both faces from one source, the game files or the installed fonts, and never
 * mixes the two. readFonts starts from known paths and leaves the marks empty. Both fill each
 * FontData through small helpers that return false with the reason in `why`.
 */
#include "engine/render/game_font.hpp"

#include <stdexcept>

#include "engine/core/data_files.hpp"
#include "engine/core/log.hpp"
#include "engine/files/game_files.hpp"
#include "engine/files/regular_file.hpp"

namespace engine {

namespace {

bool readShipped(const GameFiles& files, const char* path, FontData& out, std::string& why) {
    // A read that succeeds with no bytes counts as a failure too; if `why` is still empty then,
    // the message says the file is empty.
    if (files.read(path, out.bytes, why) && !out.bytes.empty()) {
        out.name = files.describe(path);
        return true;
    }
    why = "cannot read the font: " + (why.empty() ? files.describe(path) + " is empty" : why);
    return false;
}

bool readInstalled(const std::filesystem::path& file, FontData& out, std::string& why) {
    out.name = file.string();
    FileRead read = readRegularFile(file);
    if (read.ok()) {
        out.bytes = std::move(read.bytes);
        return true;
    }
    why = "cannot read the font: " + read.error;
    return false;
}

}  // namespace

std::optional<GameFonts> loadGameFonts(const GameFiles& files, std::string& why) {
    GameFonts fonts;
    try {
        // When load throws, nothing is assigned: breaks stays empty and the faces are still
        // loaded.
        fonts.breaks = LineBreaks::load(files);
    } catch (const DataError& e) {
        Log::error(std::string("Cannot read where lines break: ") + e.what());
    }
    // Either face there, or anything in its place, means the fonts are shipped: what is wrong is said.
    if (files.present(kShippedLatinFont) || files.present(kShippedJapaneseFont)) {
        if (!readShipped(files, kShippedLatinFont, fonts.latin, why) || !readShipped(files, kShippedJapaneseFont, fonts.japanese, why))
            return std::nullopt;
        return fonts;
    }
    const auto installed = findFonts(why);
    // The test of `installed` comes first because the reads after it dereference it.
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
