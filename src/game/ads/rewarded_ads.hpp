#pragma once
// The rewarded placement: keeps one advertisement loaded ahead of time; the
// player chooses to watch it, and its reward opens the hint panel and removes
// the part of the hints that offers it.
#include <optional>
#include <string>

#include "engine/ads/ad_client.hpp"
#include "engine/scene/behaviour.hpp"
#include "engine/scene/registry.hpp"
#include "game/ads/ad_request.hpp"

namespace game {

class RewardedAds : public engine::Behaviour {
public:
    static void describe(engine::ClassBuilder<RewardedAds>& c);

    /// When the object starts: the unit id, then the first load.
    void start() override;
    /// Shows the loaded advertisement with the reward, or logs that none is loaded.
    void ShowReward();
    void LoadRewardedAd();

    engine::AdHandle rewardedAd = engine::kNoAd;
    engine::SceneObject* hintPanel = nullptr;
    engine::SceneObject* hinttop = nullptr;
    std::string adUnitId;

private:
    void GetReward(const engine::AdReward& reward);
    void OnRewardedAdLoaded(engine::AdHandle ad, const std::optional<engine::ServiceError>& error);
    void RegisterEventHandlers(engine::AdHandle ad);

    Lifeline life_;
};

}  // namespace game
