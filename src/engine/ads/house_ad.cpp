/*
 * Vets the two house advertisement settings before use: a value that passes is returned unchanged,
 * a refused one is logged and becomes empty, and an empty one passes silently as "none".
 */
#include "engine/ads/house_ad.hpp"

#include <filesystem>

#include "engine/core/log.hpp"
#include "engine/core/printable.hpp"
#include "engine/files/game_files.hpp"
#include "engine/platform/platform.hpp"

namespace engine {

std::string houseAdPicture(const std::string& setting, const GameFiles& files) {
    if (setting.empty()) return {};
    const auto refuse = [&](const std::string& why) {
        Log::error("settings: ads.house.picture \"" + printable(setting) + "\" " + why + "; the house advertisement shows no picture");
        return std::string();
    };
    // Checked before the file lookup, so a path outside the data folder never reaches exists().
    if (!staysInsideGameFiles(setting)) return refuse("is outside the data folder (use a path inside it, without .. or a leading /)");
    const auto ext = std::filesystem::path(setting).extension().string();
    // The comparison is case-sensitive, so "a.PNG" is refused; only the last extension counts.
    if (ext != ".svg" && ext != ".png") return refuse("must be .svg or .png");
    if (!files.exists(setting)) return refuse("is not found in " + files.describe(""));
    return setting;
}

std::string houseAdLink(const std::string& setting) {
    if (setting.empty() || isSafeWebAddress(setting)) return setting;
    Log::error("settings: ads.house.link \"" + printable(setting) + "\" is not a plain http(s) address; the house advertisement opens nothing");
    return {};
}

}  // namespace engine
