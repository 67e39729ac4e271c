#include "game/presentation/menu_manager.hpp"

#include <string>

#include "engine/app/engine.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/ads/banner_ads.hpp"
#include "game/presentation/outside_links.hpp"
#include "game/progress/scene_names.hpp"

namespace game {

void MenuManager::describe(engine::ClassBuilder<MenuManager>& c) {
    c.behaviour("bannerAds", "BannerAds", &MenuManager::bannerAds_)
        .handler("PushbackBtn", &MenuManager::PushbackBtn)
        .handler("PushwebBtn", &MenuManager::PushwebBtn)
        .handler("PushprivacyBtn", &MenuManager::PushprivacyBtn)
        .handler("Pushmore", &MenuManager::Pushmore)
        .handler("PushIG", &MenuManager::PushIG)
        .handler("PushlangJa", &MenuManager::PushlangJa)
        .handler("PushlangEn", &MenuManager::PushlangEn)
        .optionalObject("jaMark", &MenuManager::jaMark_)
        .optionalObject("enMark", &MenuManager::enMark_);
}

void MenuManager::start() {
    const bool japanese = engine().language() == "ja";
    if (jaMark_) jaMark_->setActive(japanese);
    if (enMark_) enMark_->setActive(!japanese);
}

void MenuManager::PushbackBtn() {
    engine().loadScene(std::string(scenes::Title));
    engine().saveSnapshot();
    destroyBanner();
}

void MenuManager::PushlangJa() { engine().chooseLanguage("ja"); }
void MenuManager::PushlangEn() { engine().chooseLanguage("en"); }

void MenuManager::destroyBanner() { bannerAds_->BannerDestroy(); }

void MenuManager::PushwebBtn() { openOutsideLink(engine(), OutsideLink::Web); }
void MenuManager::PushprivacyBtn() { openOutsideLink(engine(), OutsideLink::Privacy); }
void MenuManager::Pushmore() { openOutsideLink(engine(), OutsideLink::Apps); }
void MenuManager::PushIG() { openOutsideLink(engine(), OutsideLink::Social); }

}  // namespace game
