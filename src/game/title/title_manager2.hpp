#pragma once
// The title scene: New game (with a confirmation over a saved game), Continue
// once a game exists, a six-second loading bar that asks for the interstitial
// just before the game scene loads, and the maker's four links.
#include "engine/scene/behaviour.hpp"
#include "engine/scene/registry.hpp"

namespace game {

class InterstitialAds;
class LinkNotice;

class TitleManager2 : public engine::Behaviour {
public:
    static void describe(engine::ClassBuilder<TitleManager2>& c);

    /// Continue and the spikey's message follow the saved game.
    void start() override;
    /// The loading text follows the bar every frame, shown or not.
    void update() override;

    void PushStartButton();
    void PushYesbtn();
    void PushAttentionclose();
    void PushContinueButton();
    void PushwebBtn();
    void PushprivacyBtn();
    void PushappBtn();
    void PushIG();

    engine::SceneObject* Contbutton = nullptr;
    engine::SceneObject* AttentionPanel = nullptr;
    float LoadValue = 0;
    engine::SceneObject* metalmes = nullptr;

private:
    engine::Task StartButton();
    engine::Task ContinueButton();
    /// Shows the bar and its text and starts filling the bar towards 100.
    void beginLoading();

    engine::SceneObject* Slider_ob = nullptr;
    engine::SceneObject* Load_text_ob = nullptr;
    engine::SceneObject* Load_text = nullptr;
    engine::SceneObject* Slider_sl = nullptr;
    InterstitialAds* interstitial_ = nullptr;
    LinkNotice* links_ = nullptr;  // opens the links, and says so when they cannot be
};

}  // namespace game
