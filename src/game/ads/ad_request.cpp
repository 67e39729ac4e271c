/*
 * Builds the inputs the placements hand to the advertising client, and the text of their error
 * logs.
 */
#include "game/ads/ad_request.hpp"

#include "engine/scene/scene_services.hpp"
#include "engine/core/languages.hpp"
#include "engine/core/log.hpp"

namespace game {

engine::AdRequest adRequest(const std::string& language) {
    const auto& keywords = engine::languageForDevice(language).adKeywords;
    return {{keywords.begin(), keywords.end()}};
}

std::string adUnitId(const engine::SceneServices& services, const char* setting) {
    std::string id = services.settings().get(setting);
    // Only logged: the empty id is still returned, and the caller goes on to use it.
    if (id.empty()) engine::Log::error(std::string("No ad unit id is set for ") + setting + " in the settings");
    return id;
}

std::string withError(const std::string& prefix, const std::optional<engine::ServiceError>& error) {
    return error ? prefix + error->message : prefix;
}

}  // namespace game
