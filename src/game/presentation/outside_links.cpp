/*
 * Turns a link into the name of its setting, reads the address afresh at each call and passes it
 * to the platform, whose answer goes back to the caller.
 */
#include "game/presentation/outside_links.hpp"

#include <string>

#include "engine/scene/scene_services.hpp"
#include "engine/core/log.hpp"

namespace game {

namespace {
const char* settingOf(OutsideLink link) {
    switch (link) {
        case OutsideLink::Web: return "link.web";
        case OutsideLink::Privacy: return "link.privacy";
        case OutsideLink::Apps: return "link.apps";
        case OutsideLink::Social: return "link.social";
    }
    // Reached only by a value outside the four enumerators.
    return "";
}
}  // namespace

bool openOutsideLink(engine::SceneServices& services, OutsideLink link) {
    const char* setting = settingOf(link);
    const std::string address = services.settings().get(setting);
    // An unset address counts as not opened, so LinkNotice shows its panel.
    if (address.empty()) {
        engine::Log::error(std::string("No address is set for ") + setting);
        return false;
    }
    return services.platform().openUrl(address);  // refuses and logs anything but a plain web address
}

}  // namespace game
