#pragma once
// The interstitial placement: keeps one full-screen advertisement loaded ahead
// of time, shows it when the title hands over to the game scene, and loads the
// next one as soon as the shown one is closed.
#include <optional>
#include <string>

#include "engine/ads/ad_client.hpp"
#include "engine/scene/behaviour.hpp"
#include "engine/scene/registry.hpp"
#include "game/ads/ad_request.hpp"

namespace game {

class InterstitialAds : public engine::Behaviour {
public:
    static void describe(engine::ClassBuilder<InterstitialAds>& c);

    /// When the object starts, and again from the consent flow once the client is initialised.
    void start() override { Start(); }
    void Start();
    /// Shows the loaded advertisement, or logs that none is loaded; returns at once.
    void ShowInterstitial();

    engine::AdHandle interstitialAd = engine::kNoAd;
    std::string adUnitId;

private:
    void LoadInterstitialAd();
    void OnInterstitialAdLoaded(engine::AdHandle ad, const std::optional<engine::ServiceError>& error);
    void RegisterEventHandlers(engine::AdHandle ad);

    Lifeline life_;
};

}  // namespace game
