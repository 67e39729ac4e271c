#pragma once
// The banner placement: a banner along the bottom edge, requested when its
// object starts and replaced by each new request. The advertising service
// outlives scenes, so the view goes with the placement: a scene that ends
// (back to the title, a language switch reloading the scene) takes its banner
// with it, and the next scene's placement never adds a second one.
#include "engine/ads/ad_client.hpp"
#include "engine/scene/behaviour.hpp"
#include "engine/scene/registry.hpp"
#include "game/ads/ad_request.hpp"

namespace game {

class BannerAds : public engine::Behaviour {
public:
    static void describe(engine::ClassBuilder<BannerAds>& c);
    ~BannerAds() override;

    void start() override { RequestBanner(); }
    void BannerStart() { RequestBanner(); }
    /// Removes the banner from the screen; nothing to do without one.
    void BannerDestroy();

    engine::AdHandle bannerView = engine::kNoAd;

private:
    void RequestBanner();
    void OnBannerAdLoaded();
    void OnBannerAdLoadFailed(const engine::ServiceError& error);

    engine::AdClient* client_ = nullptr;  // the service that made bannerView; it outlives every scene
    Lifeline life_;
};

}  // namespace game
