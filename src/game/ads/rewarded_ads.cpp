#include "game/ads/rewarded_ads.hpp"

#include "engine/app/engine.hpp"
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
    adUnitId = game::adUnitId(engine(), "ads.rewarded");
    Log::info("Rewarded ad load start");
    LoadRewardedAd();
}

void RewardedAds::LoadRewardedAd() {
    if (rewardedAd != engine::kNoAd) {
        engine().ads().destroy(rewardedAd);
        rewardedAd = engine::kNoAd;
    }
    engine().ads().load(engine::FullScreenFormat::Rewarded, adUnitId, adRequest(engine().platform().systemLanguage()),
                        life_.guard([this](engine::AdHandle ad, const std::optional<engine::ServiceError>& error) {
                            OnRewardedAdLoaded(ad, error);
                        }));
}

void RewardedAds::OnRewardedAdLoaded(engine::AdHandle ad, const std::optional<engine::ServiceError>& error) {
    if (ad == engine::kNoAd || error) {
        Log::error(withError("Failed to load reward ad : ", error));
        return;
    }
    Log::info("Reward ad loaded");
    rewardedAd = ad;
    RegisterEventHandlers(ad);
}

void RewardedAds::RegisterEventHandlers(engine::AdHandle ad) {
    engine::FullScreenEvents events;
    events.opened = life_.guard([] { Log::info("Rewarded ad full screen content opened."); });
    // Closed with or without the reward: the next one loads either way.
    events.closed = life_.guard([this] {
        Log::info("Rewarded ad full screen content closed.");
        LoadRewardedAd();
    });
    events.failedToOpen = life_.guard([this](const engine::ServiceError& error) {
        Log::error("Rewarded ad failed to open full screen content with error : " + error.message);
        LoadRewardedAd();
    });
    engine().ads().subscribe(ad, std::move(events));
}

void RewardedAds::ShowReward() {
    if (rewardedAd != engine::kNoAd && engine().ads().canShow(rewardedAd)) {
        engine().ads().showRewarded(rewardedAd, life_.guard([this](const engine::AdReward& reward) { GetReward(reward); }));
        return;
    }
    Log::info("Rewarded ad not loaded");
}

void RewardedAds::GetReward(const engine::AdReward& /*reward: its type and amount are not looked at*/) {
    Log::info("GetReward");
    hintPanel->setActive(true);
    hinttop->setActive(false);
}

}  // namespace game
