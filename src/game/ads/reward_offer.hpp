#pragma once
// The rewarded advertisement's offer inside the hint panel (on `hinttop`): it
// says what watching gives, and, frame by frame while shown, whether one can
// be watched now, is on its way, or cannot be had (offline, no fill, a failed
// show), with a way to try again then. Watching calls ShowReward; the reward
// takes the offer away.
#include "engine/scene/behaviour.hpp"
#include "engine/scene/registry.hpp"

namespace game {

class RewardedAds;

class RewardOffer : public engine::Behaviour {
public:
    static void describe(engine::ClassBuilder<RewardOffer>& c);
    void update() override;

private:
    RewardedAds* rewardedAds_ = nullptr;
    engine::SceneObject* watch_ = nullptr;        // the button that calls ShowReward
    engine::SceneObject* loading_ = nullptr;      // "an advertisement is on its way"
    engine::SceneObject* unavailable_ = nullptr;  // "none can be shown now"
    engine::SceneObject* retry_ = nullptr;        // loads again
};

}  // namespace game
