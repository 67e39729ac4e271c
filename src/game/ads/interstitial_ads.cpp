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

void InterstitialAds::LoadInterstitialAd() { cycle_.load(engine(), adUnitId); }

void InterstitialAds::ShowInterstitial() {
    if (const auto ad = cycle_.showable(engine())) engine().ads().show(*ad);
}

}  // namespace game
