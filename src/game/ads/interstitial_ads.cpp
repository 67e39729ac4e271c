#include "game/ads/interstitial_ads.hpp"

#include "engine/core/log.hpp"

namespace game {

void InterstitialAds::describe(engine::ClassBuilder<InterstitialAds>& /*c*/) {}

void InterstitialAds::ShowInterstitial() { engine::Log::info("Interstitial ad not loaded"); }

}  // namespace game
