#pragma once
// The privacy consent flow, run when its object starts: refresh the consent
// information, let the client show its form if required, make the privacy
// button(s) pressable when privacy options must be offered, and once ads may
// be requested initialise the advertising client and start the interstitial
// placement. GDPR manages one privacy button, GDPR2 two.
#include <optional>
#include <vector>

#include "engine/ads/ad_client.hpp"
#include "engine/scene/behaviour.hpp"
#include "engine/scene/registry.hpp"
#include "game/ads/ad_request.hpp"

namespace game {

class InterstitialAds;

class ConsentFlow : public engine::Behaviour {
public:
    void start() override;
    /// Loads the consent form and shows it, whatever the consent state.
    void LoadAndShowConsentForm();

protected:
    template <class T>
    static void describeFlow(engine::ClassBuilder<T>& c) {
        c.template behaviour<InterstitialAds>("interstitialAds", "InterstitialAds", &T::interstitial_)
            .optionalObject("_privacyButton", &T::privacyButton_)
            .handler("LoadAndShowConsentForm", &T::LoadAndShowConsentForm);
    }
    /// The privacy buttons this flow manages, wired or not (nullptr).
    [[nodiscard]] virtual std::vector<engine::SceneObject*> privacyButtons() const = 0;
    /// GDPR2 changes its buttons only when both are wired.
    [[nodiscard]] virtual bool needsEveryButton() const = 0;

    InterstitialAds* interstitial_ = nullptr;
    engine::SceneObject* privacyButton_ = nullptr;

private:
    void OnConsentInfoUpdated(const std::optional<engine::ServiceError>& consentError);
    void UpdatePrivacyButton();
    void setPressable(bool pressable, bool onlyIfAll);

    Lifeline life_;
};

class GDPR : public ConsentFlow {
public:
    static void describe(engine::ClassBuilder<GDPR>& c) { describeFlow(c); }

private:
    [[nodiscard]] std::vector<engine::SceneObject*> privacyButtons() const override { return {privacyButton_}; }
    [[nodiscard]] bool needsEveryButton() const override { return false; }
};

class GDPR2 : public ConsentFlow {
public:
    static void describe(engine::ClassBuilder<GDPR2>& c) {
        describeFlow(c);
        c.optionalObject("_privacyButton2", &GDPR2::privacyButton2_);
    }

private:
    [[nodiscard]] std::vector<engine::SceneObject*> privacyButtons() const override { return {privacyButton_, privacyButton2_}; }
    [[nodiscard]] bool needsEveryButton() const override { return true; }

    engine::SceneObject* privacyButton2_ = nullptr;
};

}  // namespace game
