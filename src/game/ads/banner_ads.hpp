#pragma once
// The banner placement: a banner along the bottom edge, requested when its
// object starts and replaced by each new request. The view outlives the scene
// unless destroyed, which the in-game menu's way back to the title does.
#include "engine/ads/ad_client.hpp"
#include "engine/scene/behaviour.hpp"
#include "engine/scene/registry.hpp"
#include "game/ads/ad_request.hpp"

namespace game {

class BannerAds : public engine::Behaviour {
public:
    static void describe(engine::ClassBuilder<BannerAds>& c);

    void start() override { RequestBanner(); }
    void BannerStart() { RequestBanner(); }
    /// Removes the banner from the screen; nothing to do without one.
    void BannerDestroy();

    engine::AdHandle bannerView = engine::kNoAd;

private:
    void RequestBanner();
    void OnBannerAdLoaded();
    void OnBannerAdLoadFailed(const engine::ServiceError& error);

    Lifeline life_;
};

}  // namespace game
