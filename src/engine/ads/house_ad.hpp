#pragma once
// The house advertisement's picture and address come from the settings, which
// the player's own settings.json may override: they are held to what scene
// data may name (a picture inside the data folder) and what the game's other
// links may open (a plain http(s) address).
#include <string>

namespace engine {

class GameFiles;

/// The picture to show, or "" (with an ERROR naming the setting) when it is
/// outside the data folder, not .svg or .png, or not there.
[[nodiscard]] std::string houseAdPicture(const std::string& setting, const GameFiles& files);

/// The address to open, or "" (with an ERROR naming the setting) when it is
/// not a plain http(s) address.
[[nodiscard]] std::string houseAdLink(const std::string& setting);

}  // namespace engine
