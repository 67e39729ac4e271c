#pragma once
// The privacy consent service the game runs on: local, no network. Settings or
// a scenario say whether consent is required where the player is, whether ads
// may be requested without it, and whether the update or the form fails. The
// player's answer on the form is kept in its own small file beside the save
// file (a new game does not ask again), as a consent service keeps it.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/ad_client.hpp"
#include "engine/core/named_choices.hpp"

namespace engine {

enum class ConsentMode { Required, NotRequired, Denied, UpdateError, FormError };
inline constexpr NamedChoice<ConsentMode> kConsentModes[] = {{"required", ConsentMode::Required},
                                                            {"notrequired", ConsentMode::NotRequired},
                                                            {"denied", ConsentMode::Denied},
                                                            {"updateerror", ConsentMode::UpdateError},
                                                            {"formerror", ConsentMode::FormError}};
[[nodiscard]] inline std::optional<ConsentMode> consentModeFrom(std::string_view text) { return choiceNamed(kConsentModes, text); }

class LocalConsentService final : public ConsentClient {
public:
    /// `choiceFile`: where the answer is kept. A damaged file is moved aside and the player asked again.
    LocalConsentService(std::filesystem::path choiceFile, ConsentMode mode, float delay = 0.2F);

    /// For the next consent information update.
    void setMode(ConsentMode mode) noexcept { mode_ = mode; }

    // ConsentClient
    void update(const ConsentParameters& parameters, ConsentDone done) override;
    void loadAndShowFormIfRequired(ConsentDone dismissed) override;
    [[nodiscard]] ConsentStatus status() const override { return status_; }
    [[nodiscard]] bool canRequestAds() const override { return canRequestAds_; }
    [[nodiscard]] PrivacyOptions privacyOptions() const override { return options_; }
    void loadForm(std::function<void(ConsentFormHandle, std::optional<ServiceError>)> done) override;
    void showForm(ConsentFormHandle form, ConsentDone dismissed) override;

    /// Once per frame, before the scene's phases: due results.
    void advance(float dt);
    [[nodiscard]] bool formShowing() const noexcept { return dismissed_.has_value(); }
    /// The player's answer on the form now showing (decline: no ads).
    void answer(bool accept);
    /// The kept answer: true accepted, false declined, nothing not asked yet.
    [[nodiscard]] std::optional<bool> choice() const noexcept { return choice_; }
    /// The parameters of the last update (tests).
    [[nodiscard]] const std::optional<ConsentParameters>& lastParameters() const noexcept { return parameters_; }

private:
    struct Due {
        double at = 0;
        std::function<void()> run;
    };
    void post(double after, std::function<void()> run);
    void readChoice();
    void keepChoice(bool accept);
    void applyChoice();

    std::filesystem::path file_;
    ConsentMode mode_;
    ConsentMode applied_ = ConsentMode::NotRequired;  // the mode of the last successful update
    float delay_;
    double now_ = 0;
    std::vector<Due> due_;
    std::optional<bool> choice_;
    std::optional<ConsentParameters> parameters_;
    bool updated_ = false;
    ConsentStatus status_ = ConsentStatus::Unknown;
    bool canRequestAds_ = false;
    PrivacyOptions options_ = PrivacyOptions::Unknown;
    std::optional<ConsentDone> dismissed_;  // set while the form is on screen
    ConsentFormHandle nextForm_ = 1;
    std::vector<ConsentFormHandle> loadedForms_;
};

}  // namespace engine
