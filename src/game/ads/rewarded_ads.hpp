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
#include "game/ads/full_screen_cycle.hpp"

namespace game {

class RewardedAds : public engine::Behaviour {
public:
    static void describe(engine::ClassBuilder<RewardedAds>& c);

    /// When the object starts: the unit id, then the first load.
    void start() override;
    /// Shows the loaded advertisement with the reward, or logs that none is loaded.
    void ShowReward();
    void LoadRewardedAd();

    /// The advertisement held, loaded or loading.
    [[nodiscard]] engine::AdHandle rewardedAd() const noexcept { return cycle_.held(); }
    /// Whether the player can watch one now, is waiting for one, or cannot have one.
    enum class Offer { Ready, Loading, Unavailable };
    [[nodiscard]] Offer offer();
    engine::SceneObject* hintPanel = nullptr;
    engine::SceneObject* hinttop = nullptr;
    std::string adUnitId;

private:
    void GetReward(const engine::AdReward& reward);

    FullScreenCycle cycle_{engine::FullScreenFormat::Rewarded,
                           {"Failed to load reward ad : ", "Reward ad loaded", "Rewarded ad full screen content opened.",
                            "Rewarded ad full screen content closed.",
                            "Rewarded ad failed to open full screen content with error : ", "Rewarded ad not loaded"}};
    Lifeline life_;  // the reward's callback ends with the placement
};

}  // namespace game
