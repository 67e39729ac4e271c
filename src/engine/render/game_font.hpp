#pragma once
// The fonts texts are drawn with: the ones shipped with the game files where
// they are there (a phone has no fontconfig), else installed ones found on the
// desktop. Both faces are read into memory and opened from there.
#include <optional>
#include <string>

#include "engine/render/font_finder.hpp"
#include "engine/render/line_breaks.hpp"

namespace engine {

class GameFiles;

/// A font file's bytes, kept for as long as fonts made from them are open.
struct FontData {
    std::string bytes;
    std::string name;  // for messages
};

/// The two faces (see FontFiles), and where the lines of the game's texts may break.
struct GameFonts {
    FontData latin;
    FontData japanese;
    LineBreaks breaks;
};

/// Where the build puts the shipped faces among the game files.
inline constexpr const char* kShippedLatinFont = "fonts/latin.ttf";
inline constexpr const char* kShippedJapaneseFont = "fonts/japanese.ttf";

/// The shipped faces, else (builds with fontconfig) the installed ones; nothing, with `why`,
/// when a face can be had neither way. The break marks come from the game files (a broken
/// marks file is logged, and texts break by the fallback).
[[nodiscard]] std::optional<GameFonts> loadGameFonts(const GameFiles& files, std::string& why);
/// Both faces read from their files; throws std::runtime_error naming a file that cannot be read.
[[nodiscard]] GameFonts readFonts(const FontFiles& files);

}  // namespace engine
