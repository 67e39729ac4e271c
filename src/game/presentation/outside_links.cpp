#include "game/presentation/outside_links.hpp"

#include <string>

#include "engine/app/engine.hpp"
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
    return "";
}
}  // namespace

void openOutsideLink(engine::Engine& engine, OutsideLink link) {
    const char* setting = settingOf(link);
    const std::string address = engine.settings().get(setting);
    if (address.empty()) {
        engine::Log::error(std::string("No address is set for ") + setting);
        return;
    }
    engine.platform().openUrl(address);  // refuses and logs anything but a plain web address
}

}  // namespace game
