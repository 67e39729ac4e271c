#include "game/ads/rewarded_ads.hpp"

#include "engine/scene/scene_services.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/scene_object.hpp"

namespace game {

using engine::Log;

void RewardedAds::describe(engine::ClassBuilder<RewardedAds>& c) {
    c.object("hintPanel", &RewardedAds::hintPanel)
        .object("hinttop", &RewardedAds::hinttop)
        .handler("ShowReward", &RewardedAds::ShowReward)
        .handler("LoadRewardedAd", &RewardedAds::LoadRewardedAd);
}

void RewardedAds::start() {
    adUnitId = game::adUnitId(services(), "ads.rewarded");
    Log::info("Rewarded ad load start");
    LoadRewardedAd();
}

void RewardedAds::LoadRewardedAd() {
    cycle_.forgetShowFailure();  // a fresh try
    cycle_.load(services(), adUnitId);
}

RewardedAds::Offer RewardedAds::offer() {
    using Status = FullScreenCycle::Status;
    // Offline, no fill, or the last show failed: no advertisement can be had until the player tries again.
    if (services().platform().reachability() == engine::Reachability::NotReachable || cycle_.status() == Status::LoadFailed ||
        cycle_.showFailed())
        return Offer::Unavailable;
    if (cycle_.status() == Status::Loaded && services().ads().canShow(cycle_.held())) return Offer::Ready;
    return Offer::Loading;
}

void RewardedAds::ShowReward() {
    if (const auto ad = cycle_.showable(services()))
        services().ads().showRewarded(*ad, life_.guard([this](const engine::AdReward& reward) { GetReward(reward); }));
}

void RewardedAds::GetReward(const engine::AdReward& /*reward: its type and amount are not looked at*/) {
    Log::info("GetReward");
    hintPanel->setActive(true);
    hinttop->setActive(false);
}

}  // namespace game
