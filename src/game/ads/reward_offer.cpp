/*
 * Polls the rewarded placement's offer on each update and switches four objects to match it.
 */
#include "game/ads/reward_offer.hpp"

#include "engine/scene/scene_object.hpp"
#include "game/ads/rewarded_ads.hpp"

namespace game {

void RewardOffer::describe(engine::ClassBuilder<RewardOffer>& c) {
    c.behaviour<RewardedAds>("rewardedAds", "RewardedAds", &RewardOffer::rewardedAds_)
        .object("watch", &RewardOffer::watch_)
        .object("loading", &RewardOffer::loading_)
        .object("unavailable", &RewardOffer::unavailable_)
        .object("retry", &RewardOffer::retry_);
}

void RewardOffer::update() {
    using Offer = RewardedAds::Offer;
    // Read once, so the four objects agree within a frame. Ready gives a pressable watch; Loading
    // gives an unpressable watch beside loading; Unavailable hides watch and gives unavailable
    // with retry.
    const Offer offer = rewardedAds_->offer();
    watch_->setActive(offer != Offer::Unavailable);
    if (watch_->button) watch_->button->interactable = offer == Offer::Ready;  // no press that does nothing
    loading_->setActive(offer == Offer::Loading);
    unavailable_->setActive(offer == Offer::Unavailable);
    retry_->setActive(offer == Offer::Unavailable);
}

}  // namespace game
