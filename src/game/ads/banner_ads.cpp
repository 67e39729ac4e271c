/*
 * Requests one banner at a time and takes it off the screen again. The handle and the client that
 * made it are kept as a pair: requesting sets both, and destroying goes through the stored client,
 * so the destructor needs no services().
 */
#include "game/ads/banner_ads.hpp"

#include "engine/scene/scene_services.hpp"
#include "engine/core/log.hpp"
#include "engine/core/math.hpp"

namespace game {

using engine::Log;

void BannerAds::describe(engine::ClassBuilder<BannerAds>& c) {
    c.handler("BannerStart", &BannerAds::BannerStart).handler("BannerDestroy", &BannerAds::BannerDestroy);
}

BannerAds::~BannerAds() { BannerDestroy(); }

void BannerAds::BannerDestroy() {
    if (bannerView == engine::kNoAd) return;
    client_->destroy(bannerView);
    bannerView = engine::kNoAd;
}

void BannerAds::RequestBanner() {
    engine::AdClient& ads = services().ads();
    BannerDestroy();  // one banner at a time
    // Set after the old banner is destroyed through its own client, and before a new handle
    // exists.
    client_ = &ads;
    const engine::BannerSize size = ads.anchoredBannerSize(engine::kCanvasWidth);
    bannerView = ads.createBanner(adUnitId(services(), "ads.banner"), size, engine::BannerPosition::Bottom);
    // Subscribed before loading, so an early result still finds its callbacks.
    ads.subscribeBanner(bannerView, life_.guard([this] { OnBannerAdLoaded(); }),
                        life_.guard([this](const engine::ServiceError& error) { OnBannerAdLoadFailed(error); }));
    ads.loadBanner(bannerView, adRequest(services().platform().systemLanguage()));
}

void BannerAds::OnBannerAdLoaded() { Log::info("バナー表示完了"); }

// At the ordinary level, unlike the other placements' load failures; no retry.
void BannerAds::OnBannerAdLoadFailed(const engine::ServiceError& error) { Log::info("バナー読み込み失敗" + error.message); }

}  // namespace game
