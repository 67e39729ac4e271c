#pragma once
// What the game asks of an advertising service and of a privacy consent
// service. Every callback runs on the main loop, between frames' phases, so
// it may touch scene objects. Handles are plain numbers; 0 is none.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// Why a load, a show or a consent step failed, in words for the log.
struct ServiceError {
    std::string message;
};

using AdHandle = std::uint64_t;
inline constexpr AdHandle kNoAd = 0;

enum class FullScreenFormat { Interstitial, Rewarded };

/// One request for an advertisement; every load sends a fresh one.
struct AdRequest {
    std::vector<std::string> keywords;
};

struct AdReward {
    std::string type;
    double amount = 0;
};

/// Handlers for what happens to a full-screen advertisement once shown.
struct FullScreenEvents {
    std::function<void()> opened;
    std::function<void()> closed;
    std::function<void(const ServiceError&)> failedToOpen;
};

struct BannerSize {
    float width = 0;  // canvas pixels
    float height = 0;
};

enum class BannerPosition { Bottom, Top };

class AdClient {
public:
    using LoadDone = std::function<void(AdHandle, std::optional<ServiceError>)>;
    virtual ~AdClient() = default;

    /// Results and events are delivered on the main loop once this is set.
    virtual void setEventsOnMainLoop(bool on) = 0;
    virtual void initialize(std::function<void()> done) = 0;

    /// `done` later gets a loaded advertisement, or an error.
    virtual void load(FullScreenFormat format, const std::string& unitId, const AdRequest& request, LoadDone done) = 0;
    [[nodiscard]] virtual bool canShow(AdHandle ad) const = 0;
    virtual void subscribe(AdHandle ad, FullScreenEvents events) = 0;
    /// Shows over the game and returns at once.
    virtual void show(AdHandle ad) = 0;
    /// As show; `earned` runs when the player has earned the reward.
    virtual void showRewarded(AdHandle ad, std::function<void(const AdReward&)> earned) = 0;
    /// Releases an advertisement or a banner view: it is no longer shown and its handlers go.
    virtual void destroy(AdHandle ad) = 0;

    /// An adaptive size for a banner as wide as `width`, for the current orientation.
    [[nodiscard]] virtual BannerSize anchoredBannerSize(float width) const = 0;
    virtual AdHandle createBanner(const std::string& unitId, BannerSize size, BannerPosition position) = 0;
    virtual void subscribeBanner(AdHandle banner, std::function<void()> loaded, std::function<void(const ServiceError&)> failed) = 0;
    /// The view fills and becomes visible once loaded.
    virtual void loadBanner(AdHandle banner, const AdRequest& request) = 0;
};

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
enum class PrivacyOptions { Unknown, NotRequired, Required };

[[nodiscard]] const char* consentStatusName(ConsentStatus status) noexcept;

struct ConsentParameters {
    bool underAgeOfConsent = false;
};

using ConsentDone = std::function<void(std::optional<ServiceError>)>;
using ConsentFormHandle = std::uint64_t;

class ConsentClient {
public:
    virtual ~ConsentClient() = default;
    /// Refreshes the consent information; `done` runs once.
    virtual void update(const ConsentParameters& parameters, ConsentDone done) = 0;
    /// Shows the form only when consent is required and not yet given; `dismissed` runs once either way.
    virtual void loadAndShowFormIfRequired(ConsentDone dismissed) = 0;
    [[nodiscard]] virtual ConsentStatus status() const = 0;
    [[nodiscard]] virtual bool canRequestAds() const = 0;
    [[nodiscard]] virtual PrivacyOptions privacyOptions() const = 0;
    /// Loads the form whatever the consent state: a form, or an error.
    virtual void loadForm(std::function<void(ConsentFormHandle, std::optional<ServiceError>)> done) = 0;
    virtual void showForm(ConsentFormHandle form, ConsentDone dismissed) = 0;
};

}  // namespace engine
