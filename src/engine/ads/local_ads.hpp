#pragma once
// The advertising service the game runs on: local and in-process, no network.
// A load completes after a short delay of frame time; a full-screen
// advertisement is a card drawn by the engine over the game (a house
// advertisement for the game's own pages) with a countdown and a close
// control, and the reward comes only when the countdown completes. Banners are
// strips along an edge. Settings or a scenario tell it to fill, not fill, or
// fail every show.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/ad_client.hpp"
#include "engine/core/math.hpp"
#include "engine/core/named_choices.hpp"

namespace engine {

enum class AdsMode { Fill, NoFill, FailShow };
inline constexpr NamedChoice<AdsMode> kAdsModes[] = {{"fill", AdsMode::Fill}, {"nofill", AdsMode::NoFill}, {"failshow", AdsMode::FailShow}};
[[nodiscard]] inline std::optional<AdsMode> adsModeFrom(std::string_view text) { return choiceNamed(kAdsModes, text); }

struct LocalAdsConfig {
    AdsMode mode = AdsMode::Fill;
    float loadDelay = 0.5F;   // seconds from a load to its result
    float countdown = 5.0F;   // seconds a card runs before it closes (and rewards)
};

class LocalAdService final : public AdClient {
public:
    explicit LocalAdService(LocalAdsConfig config) : config_(config) {}

    void setMode(AdsMode mode) noexcept { config_.mode = mode; }
    [[nodiscard]] AdsMode mode() const noexcept { return config_.mode; }
    [[nodiscard]] bool eventsOnMainLoop() const noexcept { return mainLoop_; }
    [[nodiscard]] bool initialized() const noexcept { return initialized_; }

    // AdClient
    void setEventsOnMainLoop(bool on) override { mainLoop_ = on; }
    void initialize(std::function<void()> done) override;
    void load(FullScreenFormat format, const std::string& unitId, const AdRequest& request, LoadDone done) override;
    [[nodiscard]] bool canShow(AdHandle ad) const override;
    void subscribe(AdHandle ad, FullScreenEvents events) override;
    void show(AdHandle ad) override;
    void showRewarded(AdHandle ad, std::function<void(const AdReward&)> earned) override;
    void destroy(AdHandle ad) override;
    [[nodiscard]] BannerSize anchoredBannerSize(float width) const override;
    AdHandle createBanner(const std::string& unitId, BannerSize size, BannerPosition position) override;
    void subscribeBanner(AdHandle banner, std::function<void()> loaded, std::function<void(const ServiceError&)> failed) override;
    void loadBanner(AdHandle banner, const AdRequest& request) override;

    /// Once per frame, before the scene's phases: due results, the card's countdown, queued events.
    void advance(float dt);

    /// The full-screen card on screen, if any.
    struct Card {
        AdHandle ad = kNoAd;
        FullScreenFormat format = FullScreenFormat::Interstitial;
        float remaining = 0;  // seconds of countdown left
        std::function<void(const AdReward&)> earned;
    };
    [[nodiscard]] const std::optional<Card>& card() const noexcept { return card_; }
    /// Runs the card's countdown out: it closes at the next advance, rewarding first.
    void finishCard();
    /// Closes the card before its countdown ends: no reward.
    void closeCard();

    /// Canvas rects of the banner views that are loaded and so on screen.
    [[nodiscard]] std::vector<Rect> shownBanners() const;
    /// Banner views that exist (loading or shown).
    [[nodiscard]] size_t bannerViews() const;
    /// Every request the service was sent, oldest first (tests look at the keywords).
    [[nodiscard]] const std::vector<AdRequest>& requests() const noexcept { return requests_; }
    /// The unit id each full-screen load or banner was made for, oldest first.
    [[nodiscard]] const std::vector<std::string>& unitIds() const noexcept { return unitIds_; }

private:
    struct Ad {
        bool banner = false;
        FullScreenFormat format = FullScreenFormat::Interstitial;
        bool loaded = false;
        bool spent = false;  // a full-screen advertisement is shown once
        FullScreenEvents events;
        BannerSize size;
        BannerPosition position = BannerPosition::Bottom;
        std::function<void()> bannerLoaded;
        std::function<void(const ServiceError&)> bannerFailed;
    };
    struct Due {
        double at = 0;
        std::function<void()> run;
    };
    void post(double after, std::function<void()> run);
    void showCard(AdHandle ad, std::function<void(const AdReward&)> earned);
    void endCard(bool rewarded);
    [[nodiscard]] Ad* find(AdHandle ad);

    LocalAdsConfig config_;
    bool mainLoop_ = false;
    bool initialized_ = false;
    double now_ = 0;
    AdHandle next_ = 1;
    std::map<AdHandle, Ad> ads_;
    std::vector<Due> due_;
    std::optional<Card> card_;
    std::vector<AdRequest> requests_;
    std::vector<std::string> unitIds_;
};

}  // namespace engine
