/*
 * Ties the shared load cycle to the interstitial unit id and shows what the cycle holds.
 */
#include "game/ads/interstitial_ads.hpp"

#include "engine/scene/scene_services.hpp"
#include "engine/core/log.hpp"

namespace game {

using engine::Log;

void InterstitialAds::describe(engine::ClassBuilder<InterstitialAds>& c) {
    c.handler("ShowInterstitial", &InterstitialAds::ShowInterstitial).handler("Start", &InterstitialAds::Start);
}

// May run more than once: each call reads the unit id again and replaces any advertisement held
// with a fresh request.
void InterstitialAds::Start() {
    adUnitId = game::adUnitId(services(), "ads.interstitial");
    Log::info("Interstitial ad load start");
    LoadInterstitialAd();
}

void InterstitialAds::LoadInterstitialAd() { cycle_.load(services(), adUnitId); }

void InterstitialAds::ShowInterstitial() {
    if (const auto ad = cycle_.showable(services())) services().ads().show(*ad);
}

}  // namespace game
