#pragma once
// The font texts are drawn with: the one shipped with the game files where
// there is one (a phone has no fontconfig), else one found on the desktop.
#include <optional>
#include <string>

namespace engine {

class GameFiles;

/// A font file's bytes, kept for as long as fonts made from them are open.
struct FontData {
    std::string bytes;
    std::string name;  // for messages
};

/// Where the build puts the shipped font among the game files.
inline constexpr const char* kShippedFont = "fonts/game.ttf";

/// The shipped font, else (builds with fontconfig) an installed one with Japanese and Latin
/// letters; nothing, with `why`, when there is neither.
[[nodiscard]] std::optional<FontData> loadGameFont(const GameFiles& files, std::string& why);

}  // namespace engine
