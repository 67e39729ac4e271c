#include "game/presentation/menu_manager.hpp"

#include "engine/app/engine.hpp"
#include "engine/core/log.hpp"

namespace game {

void MenuManager::describe(engine::ClassBuilder<MenuManager>& c) {
    c.handler("PushwebBtn", &MenuManager::PushwebBtn)
        .handler("PushprivacyBtn", &MenuManager::PushprivacyBtn)
        .handler("Pushmore", &MenuManager::Pushmore)
        .handler("PushIG", &MenuManager::PushIG)
        .handler("PushlangJa", &MenuManager::PushlangJa)
        .handler("PushlangEn", &MenuManager::PushlangEn);
}

void MenuManager::PushlangJa() { engine().chooseLanguage("ja"); }
void MenuManager::PushlangEn() { engine().chooseLanguage("en"); }

void MenuManager::open(const char* setting) {
    const std::string address = engine().settings().get(setting);
    if (address.empty()) {
        engine::Log::error(std::string("No address is set for ") + setting);
        return;
    }
    engine().platform().openUrl(address);  // refuses and logs anything but a plain web address
}

}  // namespace game
