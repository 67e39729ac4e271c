#pragma once
// The interstitial placement: keeps one full-screen advertisement loaded ahead
// of time, shows it when the title hands over to the game scene, and loads the
// next one as soon as the shown one is closed.
#include <optional>
#include <string>

#include "engine/ads/ad_client.hpp"
#include "engine/scene/behaviour.hpp"
#include "engine/scene/registry.hpp"
#include "game/ads/full_screen_cycle.hpp"

namespace game {

class InterstitialAds : public engine::Behaviour {
public:
    static void describe(engine::ClassBuilder<InterstitialAds>& c);

    /// When the object starts, and again from the consent flow once the client is initialised.
    void start() override { Start(); }
    void Start();
    /// Shows the loaded advertisement, or logs that none is loaded; returns at once.
    void ShowInterstitial();

    /// The advertisement held, loaded or loading.
    [[nodiscard]] engine::AdHandle interstitialAd() const noexcept { return cycle_.held(); }
    std::string adUnitId;

private:
    void LoadInterstitialAd();

    FullScreenCycle cycle_{engine::FullScreenFormat::Interstitial,
                           {"Failed to load interstitial ad :", "Interstitial ad loaded", "Interstitial ad full screen content opened.",
                            "Interstitial ad full screen content closed.",
                            "Interstitial ad failed to open full screen content with error : ", "Interstitial ad not loaded"}};
};

}  // namespace game
