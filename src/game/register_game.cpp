/*
 * Ties each behaviour class of the game to the name by which the engine looks it up. Some classes
 * are added here directly, others through the register functions of their own group. The strings
 * are what scene data and describe() refer to, so they are part of the data format and not just
 * labels.
 */
#include "game/register_game.hpp"

#include "engine/scene/registry.hpp"
#include "game/ads/banner_ads.hpp"
#include "game/ads/gdpr.hpp"
#include "game/ads/interstitial_ads.hpp"
#include "game/ads/reward_offer.hpp"
#include "game/ads/rewarded_ads.hpp"
#include "game/escape/closet1_manager.hpp"
#include "game/escape/item_bar.hpp"
#include "game/pieces/crayons.hpp"
#include "game/pieces/double_click_button.hpp"
#include "game/pieces/position_sensor.hpp"
#include "game/pieces/small_movers.hpp"
#include "game/presentation/fades.hpp"
#include "game/presentation/localize_text.hpp"
#include "game/presentation/menu_key.hpp"
#include "game/presentation/menu_manager.hpp"
#include "game/presentation/network_notice.hpp"
#include "game/presentation/save_notice.hpp"
#include "game/presentation/link_notice.hpp"
#include "game/presentation/opening.hpp"
#include "game/title/title_manager2.hpp"

namespace game {

void registerGame(engine::Registry& registry) {
    registry.add<Closet1Manager>("Closet1Manager");
    registry.add<ItemBar>("ItemBar");
    registry.add<DoubleClickButton>("DoubleClickButton");
    registerPlacementPuzzles(registry);
    registerSmallMovers(registry);
    registerCrayons(registry);
    registry.add<LocalizeText>("LocalizeText");
    registry.add<NetworkManager>("NetworkManager");
    // The name is written out and not derived from the type, so renaming a C++ class leaves scene
    // data valid as long as the string stays the same.
    registry.add<SaveNotice>("SaveNotice");
    registry.add<LinkNotice>("LinkNotice");
    registry.add<MenuManager>("MenuManager");
    registry.add<MenuKey>("MenuKey");
    registry.add<OpenBtn>("OpenBtn");
    registry.add<Fadein>("Fadein");
    registry.add<Endfade>("Endfade");
    registry.add<OpenText>("OpenText");
    registry.add<TitleManager2>("TitleManager2");
    // TitleManager2::describe() asks for its ad and link behaviours by the strings
    // "InterstitialAds" and "LinkNotice". A change to either name has to be made there as well.
    registry.add<InterstitialAds>("InterstitialAds");
    registry.add<BannerAds>("BannerAds");
    registry.add<RewardedAds>("RewardedAds");
    registry.add<RewardOffer>("RewardOffer");
    registry.add<GDPR>("GDPR");
    registry.add<GDPR2>("GDPR2");
}

}  // namespace game
