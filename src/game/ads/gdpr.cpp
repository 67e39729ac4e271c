/*
 * Runs the consent steps as a chain of callbacks: update the information, show a form if required,
 * then initialise the advertising client and start the interstitial placement. An error ends the
 * chain at that step. LoadAndShowConsentForm() is a separate chain that touches neither the
 * buttons nor the advertising client.
 */
#include "game/ads/gdpr.hpp"

#include "engine/scene/scene_services.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/ads/interstitial_ads.hpp"

namespace game {

using engine::Log;

// With buttons {A, nullptr}, onlyIfAll returns before A is touched, so A stays unpressable as
// start() left it; without onlyIfAll, A changes and the null is skipped.
void ConsentFlow::setPressable(bool pressable, bool onlyIfAll) {
    const auto buttons = privacyButtons();
    if (onlyIfAll)
        for (auto* b : buttons)
            if (!b) return;  // one missing: neither is changed
    for (auto* b : buttons)
        if (b && b->button) b->button->interactable = pressable;
}

void ConsentFlow::start() {
    // Each button separately: a missing one is skipped.
    setPressable(false, false);
    engine::ConsentParameters parameters;
    parameters.underAgeOfConsent = false;
    services().consent().update(parameters, life_.guard([this](const std::optional<engine::ServiceError>& error) {
        OnConsentInfoUpdated(error);
    }));
}

void ConsentFlow::OnConsentInfoUpdated(const std::optional<engine::ServiceError>& consentError) {
    if (consentError) {
        Log::info("error consentError = " + consentError->message);
        // The buttons stay unpressable, and this flow does not initialise the advertising client.
        return;
    }
    services().consent().loadAndShowFormIfRequired(life_.guard([this](const std::optional<engine::ServiceError>& formError) {
        // Comes before the error check, so the buttons are updated even when the form failed.
        UpdatePrivacyButton();
        if (formError) {
            Log::info("error consentError = " + formError->message);
            return;
        }
        engine::ConsentClient& consent = services().consent();
        Log::info(std::string("ConsentStatus = ") + engine::consentStatusName(consent.status()));
        Log::info(std::string("CanRequestAds = ") + (consent.canRequestAds() ? "True" : "False"));
        if (!consent.canRequestAds()) return;
        engine::AdClient& ads = services().ads();
        ads.setEventsOnMainLoop(true);  // before initialising: the placements' callbacks touch scene objects
        // Start() loads again even if the placement already did so when its object started; the
        // cycle first destroys any advertisement it holds.
        ads.initialize(life_.guard([this] { interstitial_->Start(); }));
    }));
}

void ConsentFlow::UpdatePrivacyButton() {
    setPressable(services().consent().privacyOptions() == engine::PrivacyOptions::Required, needsEveryButton());
}

void ConsentFlow::LoadAndShowConsentForm() {
    Log::info("LoadAndShowConsentForm Start!");
    services().consent().loadForm(
        life_.guard([this](engine::ConsentFormHandle form, const std::optional<engine::ServiceError>& loadError) {
            if (loadError) {
                Log::info("error loadError = " + loadError->message);
                return;
            }
            services().consent().showForm(form, life_.guard([](const std::optional<engine::ServiceError>& showError) {
                if (showError) Log::info("error showError = " + showError->message);
            }));
        }));
}

}  // namespace game
