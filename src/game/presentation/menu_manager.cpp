/*
 * Ties the menu's buttons to the scene's services. Links go through the notice, while the title
 * and the language choice go straight to the services. Handlers, marks and start() share the row
 * numbers of the language table, so the mark stored at row i is compared with the language of row
 * i.
 */
#include "game/presentation/menu_manager.hpp"

#include <cctype>
#include <string>

#include "engine/scene/scene_services.hpp"
#include "engine/core/languages.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/ads/banner_ads.hpp"
#include "game/presentation/link_notice.hpp"
#include "game/presentation/outside_links.hpp"
#include "game/progress/scene_names.hpp"

namespace game {

void MenuManager::describe(engine::ClassBuilder<MenuManager>& c) {
    c.behaviour("bannerAds", "BannerAds", &MenuManager::bannerAds_)
        .behaviour("linkNotice", "LinkNotice", &MenuManager::links_)
        .handler("PushbackBtn", &MenuManager::PushbackBtn)
        .handler("PushwebBtn", &MenuManager::PushwebBtn)
        .handler("PushprivacyBtn", &MenuManager::PushprivacyBtn)
        .handler("Pushmore", &MenuManager::Pushmore)
        .handler("PushIG", &MenuManager::PushIG);
    // Per language: Pushlang<Code> chooses it, <code>Mark marks its button.
    for (size_t i = 0; i < engine::kLanguages.size(); ++i) {
        const std::string code(engine::kLanguages[i].code);
        // A code "en" gives "PushlangEn": only its first letter is raised. The cast to unsigned
        // char matters because toupper is undefined for other negative values, and an empty code
        // would make substr throw.
        const std::string handler = "Pushlang" + std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(code[0])))) + code.substr(1);
        // Captures i by value, since the handler runs after the loop has ended.
        c.handler(handler, [i](MenuManager& m) { m.services().chooseLanguage(std::string(engine::kLanguages[i].code)); });
        c.optionalObject(code + "Mark", [i](MenuManager& m, engine::SceneObject* mark) { m.marks_[i] = mark; });
    }
}

void MenuManager::start() {
    // Marks are optional: a row without one stays null and is skipped.
    for (size_t i = 0; i < marks_.size(); ++i)
        if (marks_[i]) marks_[i]->setActive(engine::kLanguages[i].code == services().language());
}

void MenuManager::PushbackBtn() {
    services().loadScene(std::string(scenes::Title));
    services().saveSnapshot();
    destroyBanner();
}

void MenuManager::destroyBanner() { bannerAds_->BannerDestroy(); }

void MenuManager::PushwebBtn() { links_->open(OutsideLink::Web); }
void MenuManager::PushprivacyBtn() { links_->open(OutsideLink::Privacy); }
void MenuManager::Pushmore() { links_->open(OutsideLink::Apps); }
void MenuManager::PushIG() { links_->open(OutsideLink::Social); }

}  // namespace game
