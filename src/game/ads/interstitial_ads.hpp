#pragma once
// The interstitial placement: a full-screen advertisement shown while the
// game scene loads. This stand-in never has one loaded.
#include "engine/scene/behaviour.hpp"
#include "engine/scene/registry.hpp"

namespace game {

class InterstitialAds : public engine::Behaviour {
public:
    static void describe(engine::ClassBuilder<InterstitialAds>& c);

    /// Shows a loaded advertisement, or logs that none is loaded; returns at once either way.
    void ShowInterstitial();
};

}  // namespace game
