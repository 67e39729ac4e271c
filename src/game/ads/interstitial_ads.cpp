#include "game/ads/interstitial_ads.hpp"

#include "engine/app/engine.hpp"
#include "engine/core/log.hpp"

namespace game {

using engine::Log;

void InterstitialAds::describe(engine::ClassBuilder<InterstitialAds>& c) {
    c.handler("ShowInterstitial", &InterstitialAds::ShowInterstitial).handler("Start", &InterstitialAds::Start);
}

void InterstitialAds::Start() {
    adUnitId = game::adUnitId(engine(), "ads.interstitial");
    Log::info("Interstitial ad load start");
    LoadInterstitialAd();
}

void InterstitialAds::LoadInterstitialAd() {
    // The field never holds a spent advertisement while a new one loads.
    if (interstitialAd != engine::kNoAd) {
        engine().ads().destroy(interstitialAd);
        interstitialAd = engine::kNoAd;
    }
    engine().ads().load(engine::FullScreenFormat::Interstitial, adUnitId, adRequest(engine().platform().systemLanguage()),
                        life_.guard([this](engine::AdHandle ad, const std::optional<engine::ServiceError>& error) {
                            OnInterstitialAdLoaded(ad, error);
                        }));
}

void InterstitialAds::OnInterstitialAdLoaded(engine::AdHandle ad, const std::optional<engine::ServiceError>& error) {
    if (ad == engine::kNoAd || error) {
        Log::error(withError("Failed to load interstitial ad :", error));  // no retry until the next Start
        return;
    }
    Log::info("Interstitial ad loaded");
    interstitialAd = ad;
    RegisterEventHandlers(ad);
}

void InterstitialAds::RegisterEventHandlers(engine::AdHandle ad) {
    engine::FullScreenEvents events;
    events.opened = life_.guard([] { Log::info("Interstitial ad full screen content opened."); });
    events.closed = life_.guard([this] {
        Log::info("Interstitial ad full screen content closed.");
        LoadInterstitialAd();
    });
    events.failedToOpen = life_.guard([this](const engine::ServiceError& error) {
        Log::error("Interstitial ad failed to open full screen content with error : " + error.message);
        LoadInterstitialAd();
    });
    engine().ads().subscribe(ad, std::move(events));
}

void InterstitialAds::ShowInterstitial() {
    if (interstitialAd != engine::kNoAd && engine().ads().canShow(interstitialAd)) {
        engine().ads().show(interstitialAd);
        return;
    }
    Log::info("Interstitial ad not loaded");
}

}  // namespace game
