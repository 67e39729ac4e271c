/*
 * Runs advertisements on a simulated clock: calls queue closures with a due time, and advance
 * moves the clock on and runs those whose time has come, so no result or event arrives unless it
 * is called. Full-screen advertisements and banners share one handle-keyed map and one handle
 * counter, while a single optional card stands for what covers the game. A load that fills adds an
 * entry, subscribing attaches handlers to it, showing turns it into the card, and the card's end
 * queues the reward and closing events.
 */
#include "engine/ads/local_ads.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
const ServiceError kNoFill{"No fill."};
const ServiceError kShowFailed{"The advertisement could not be shown."};
const ServiceError kOtherOnScreen{"Another advertisement is on screen."};
const ServiceError kNotReady{"The advertisement is not loaded or was shown already."};
}  // namespace

const char* consentStatusName(ConsentStatus status) noexcept {
    switch (status) {
        case ConsentStatus::NotRequired: return "NotRequired";
        case ConsentStatus::Required: return "Required";
        case ConsentStatus::Obtained: return "Obtained";
        case ConsentStatus::Unknown: break;
    }
    return "Unknown";
}

// Even a delay of 0 only queues the closure, so a caller's handler never runs inside the call that
// caused it.
void LocalAdService::post(double after, std::function<void()> run) { due_.push_back({now_ + after, std::move(run)}); }

// Returns null for an unknown or destroyed handle, and for kNoAd, since numbering starts at 1. The
// pointer holds until that entry is erased.
LocalAdService::Ad* LocalAdService::find(AdHandle ad) {
    auto it = ads_.find(ad);
    return it == ads_.end() ? nullptr : &it->second;
}

void LocalAdService::initialize(std::function<void()> done) {
    post(0, [this, done = std::move(done)] {
        initialized_ = true;
        if (done) done();
    });
}

void LocalAdService::load(FullScreenFormat format, const std::string& unitId, const AdRequest& request, LoadDone done) {
    requests_.push_back(request);
    unitIds_.push_back(unitId);
    // Whether it fills is decided when the load completes, by the mode at that time.
    post(config_.loadDelay, [this, format, done = std::move(done)] {
        if (config_.mode == AdsMode::NoFill) {
            if (done) done(kNoAd, kNoFill);
            return;
        }
        const AdHandle h = next_++;
        Ad ad;
        ad.format = format;
        ad.loaded = true;
        // Stored before `done` runs, so the callback can subscribe to the handle or show it at
        // once.
        ads_[h] = std::move(ad);
        if (done) done(h, std::nullopt);
    });
}

bool LocalAdService::canShow(AdHandle ad) const {
    auto it = ads_.find(ad);
    return it != ads_.end() && !it->second.banner && it->second.loaded && !it->second.spent && !card_;
}

void LocalAdService::subscribe(AdHandle ad, FullScreenEvents events) {
    if (Ad* a = find(ad)) a->events = std::move(events);
}

void LocalAdService::show(AdHandle ad) { showCard(ad, nullptr); }

void LocalAdService::showRewarded(AdHandle ad, std::function<void(const AdReward&)> earned) { showCard(ad, std::move(earned)); }

// An unknown handle or a banner is ignored without any event. Otherwise the attempt spends the
// advertisement even if it fails: a show refused because another card is up reports
// kOtherOnScreen, and a second try reports kNotReady.
void LocalAdService::showCard(AdHandle ad, std::function<void(const AdReward&)> earned) {
    Ad* a = find(ad);
    if (!a || a->banner) return;
    // Copied, because the entry may be destroyed before the queued event runs.
    auto failed = a->events.failedToOpen;
    const bool ready = a->loaded && !a->spent;
    a->spent = true;
    if (!ready || card_ || config_.mode == AdsMode::FailShow) {
        const ServiceError why = !ready ? kNotReady : card_ ? kOtherOnScreen : kShowFailed;
        post(0, [failed, why] {
            if (failed) failed(why);
        });
        return;
    }
    card_ = Card{ad, a->format, config_.countdown, std::move(earned)};
    auto opened = a->events.opened;
    post(0, [opened] {
        if (opened) opened();
    });
}

void LocalAdService::finishCard() {
    if (card_) card_->remaining = 0;
}

void LocalAdService::closeCard() {
    if (card_) endCard(false);
}

// Needs a card to be up. The card is cleared before the events are queued, so a closing handler
// can already show the next advertisement.
void LocalAdService::endCard(bool rewarded) {
    Card c = std::move(*card_);
    card_.reset();
    std::function<void()> closed;
    if (Ad* a = find(c.ad)) closed = a->events.closed;
    // The reward comes before the card's closing, as the player sees it.
    if (rewarded && c.earned) post(0, [earned = c.earned] { earned(AdReward{"reward", 1}); });
    // Queued after the reward with the same due time; advance keeps queue order, so it also runs
    // after it.
    post(0, [closed] {
        if (closed) closed();
    });
}

// Destroying the advertisement on the card removes the card with neither reward nor closing event.
// Events already queued hold their own copies and still run.
void LocalAdService::destroy(AdHandle ad) {
    if (card_ && card_->ad == ad) card_.reset();
    ads_.erase(ad);
}

// Width 1080 gives a height of 150; widths up to 720 give 100, and from 1152 on 160.
BannerSize LocalAdService::anchoredBannerSize(float width) const {
    // Portrait: about a seventh of the width, within what a thumb can miss.
    return {width, std::clamp(std::round(width / 7.2F), 100.0F, 160.0F)};
}

AdHandle LocalAdService::createBanner(const std::string& unitId, BannerSize size, BannerPosition position) {
    const AdHandle h = next_++;
    Ad ad;
    ad.banner = true;
    ad.size = size;
    ad.position = position;
    ads_[h] = std::move(ad);
    unitIds_.push_back(unitId);
    return h;
}

void LocalAdService::subscribeBanner(AdHandle banner, std::function<void()> loaded, std::function<void(const ServiceError&)> failed) {
    if (Ad* a = find(banner); a && a->banner) {
        a->bannerLoaded = std::move(loaded);
        a->bannerFailed = std::move(failed);
    }
}

void LocalAdService::loadBanner(AdHandle banner, const AdRequest& request) {
    requests_.push_back(request);
    post(config_.loadDelay, [this, banner] {
        Ad* a = find(banner);
        if (!a) return;  // destroyed while loading
        if (config_.mode == AdsMode::NoFill) {
            // The handler is called through a copy, since it may destroy the banner and with it
            // the stored function.
            if (auto f = a->bannerFailed) f(kNoFill);
            return;
        }
        a->loaded = true;
        if (auto f = a->bannerLoaded) f();
    });
}

void LocalAdService::advance(float dt) {
    now_ += dt;
    if (card_) {
        card_->remaining -= dt;
        // Ending the card before the queue is swept lets its reward and closing events run in this
        // same call.
        if (card_->remaining <= 0) endCard(true);
    }
    // Callbacks may post more; those wait for the next frame.
    std::vector<Due> ready;
    for (auto it = due_.begin(); it != due_.end();) {
        // The small tolerance absorbs rounding in the summed frame times.
        if (it->at <= now_ + 1e-9) {
            ready.push_back(std::move(*it));
            it = due_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& d : ready) d.run();
}

// Banners stack in handle order, inwards from their edge: two bottom ones of height 100 start at
// kCanvasHeight - 100 and kCanvasHeight - 200. Strips wider than the canvas are cut to its width.
std::vector<Rect> LocalAdService::shownBanners() const {
    std::vector<Rect> out;
    float bottom = kCanvasHeight, top = 0;
    for (const auto& [h, a] : ads_) {
        if (!a.banner || !a.loaded) continue;
        const float w = std::min(a.size.width, kCanvasWidth);
        const float x = (kCanvasWidth - w) / 2;
        if (a.position == BannerPosition::Bottom) {
            bottom -= a.size.height;
            out.push_back({x, bottom, w, a.size.height});
        } else {
            out.push_back({x, top, w, a.size.height});
            top += a.size.height;
        }
    }
    return out;
}

size_t LocalAdService::bannerViews() const {
    return static_cast<size_t>(std::count_if(ads_.begin(), ads_.end(), [](const auto& p) { return p.second.banner; }));
}

}  // namespace engine
