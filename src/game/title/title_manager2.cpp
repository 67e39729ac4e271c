/*
 * Runs the title screen, where a button opens or closes a panel, opens an outside link, or starts
 * one of two timed sequences. Both sequences show the loading bar, ask for the interstitial
 * shortly before the end and then load the game scene. The bar and the sequences run side by side:
 * a tween moves the slider, waits count the time, and update() turns the slider's value into text.
 * The saved game is looked up again at each decision, because it may change while the title is
 * open.
 */
#include "game/title/title_manager2.hpp"

#include <cmath>
#include <string>

#include "engine/scene/scene_services.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/ads/interstitial_ads.hpp"
#include "game/presentation/link_notice.hpp"
#include "game/presentation/outside_links.hpp"
#include "game/progress/flags.hpp"
#include "game/progress/progress.hpp"
#include "game/progress/scene_names.hpp"

namespace game {

namespace {
// The loading text prints the slider's value as a percentage without scaling it, so the bar has to
// run to 100.
constexpr float kFull = 100;
constexpr float kFillSeconds = 6;
constexpr float kAdAfter = 5.5F;  // the interstitial comes just before the switch
}  // namespace

// The names given to sequence() are the ones the button handlers pass to startSequence(), so the
// two must change together. Each needing() belongs to the object named just before it.
void TitleManager2::describe(engine::ClassBuilder<TitleManager2>& c) {
    c.object("Slider_ob", &TitleManager2::Slider_ob)
        .object("Load_text_ob", &TitleManager2::Load_text_ob)
        .object("Load_text", &TitleManager2::Load_text)
        .needing(engine::needs::text())
        .object("Slider_sl", &TitleManager2::Slider_sl)
        .needing(engine::needs::slider())
        .behaviour("interstitial", "InterstitialAds", &TitleManager2::interstitial_)
        .behaviour("linkNotice", "LinkNotice", &TitleManager2::links_)
        .object("Contbutton", &TitleManager2::Contbutton)
        .object("AttentionPanel", &TitleManager2::AttentionPanel)
        .object("metalmes", &TitleManager2::metalmes)
        .handler("PushStartButton", &TitleManager2::PushStartButton)
        .handler("PushYesbtn", &TitleManager2::PushYesbtn)
        .handler("PushAttentionclose", &TitleManager2::PushAttentionclose)
        .handler("PushContinueButton", &TitleManager2::PushContinueButton)
        .handler("PushwebBtn", &TitleManager2::PushwebBtn)
        .handler("PushprivacyBtn", &TitleManager2::PushprivacyBtn)
        .handler("PushappBtn", &TitleManager2::PushappBtn)
        .handler("PushIG", &TitleManager2::PushIG)
        .sequence("StartButton", &TitleManager2::StartButton)
        .sequence("ContinueButton", &TitleManager2::ContinueButton);
}

void TitleManager2::start() {
    Progress p(services());
    // Nothing here hides these two objects again, so the scene has to start them inactive for a
    // missing flag to have an effect.
    if (p.has(flags::Gotspikey)) metalmes->setActive(true);
    if (p.has(flags::Gotgamestart)) Contbutton->setActive(true);
}

void TitleManager2::update() {
    if (!Slider_sl->slider || !Load_text->text) return;
    // Rounding down shows 99.7 as 99%, so 100% appears only once the slider has reached its end.
    LoadValue = std::floor(Slider_sl->slider->value);
    Load_text->text->text = "LOADING... " + std::to_string(static_cast<long>(LoadValue)) + "%";
}

void TitleManager2::PushStartButton() {
    // With a game already started, the press only opens the confirmation panel; PushYesbtn() is
    // then what starts the sequence.
    if (Progress(services()).has(flags::Gotgamestart)) {
        AttentionPanel->setActive(true);
        return;
    }
    startSequence("StartButton");
}

void TitleManager2::PushYesbtn() {
    // Agreeing deletes nothing yet: StartButton() does that when its waits are over.
    startSequence("StartButton");
    AttentionPanel->setActive(false);
}

void TitleManager2::PushAttentionclose() { AttentionPanel->setActive(false); }

void TitleManager2::PushContinueButton() { startSequence("ContinueButton"); }

void TitleManager2::PushwebBtn() { links_->open(OutsideLink::Web); }
void TitleManager2::PushprivacyBtn() { links_->open(OutsideLink::Privacy); }
void TitleManager2::PushappBtn() { links_->open(OutsideLink::Apps); }
void TitleManager2::PushIG() { links_->open(OutsideLink::Social); }

void TitleManager2::beginLoading() {
    Slider_ob->setActive(true);
    Load_text_ob->setActive(true);
    // The tween calls the lambdas after this method has returned, so they hold their own copy of
    // the object pointer. Neither tests the slider again, which is why the method leaves first
    // when there is none.
    engine::SceneObject* bar = Slider_sl;
    if (!bar->slider) return;
    scene().tweens().to([bar] { return bar->slider->value; }, [bar](float v) { bar->slider->value = v; }, kFull,
                        kFillSeconds);
}

engine::Task TitleManager2::StartButton() {
    beginLoading();
    co_await engine::Wait{kAdAfter};
    interstitial_->ShowInterstitial();
    // The two waits add up to 5.5 + 0.5 = 6 seconds, the fill time of the bar. ShowInterstitial()
    // is not awaited, so this wait begins as soon as that call returns.
    co_await engine::Wait{kFillSeconds - kAdAfter};
    // The saved game goes only now: closing the app during the bar keeps it.
    Progress p(services());
    // Has to come before the scene load, or the new game would begin with the old flags.
    if (p.has(flags::Gotgamestart)) p.deleteSaveFile();
    services().loadScene(std::string(scenes::Game));
}

engine::Task TitleManager2::ContinueButton() {
    beginLoading();
    co_await engine::Wait{kAdAfter};
    interstitial_->ShowInterstitial();
    co_await engine::Wait{kFillSeconds - kAdAfter};
    // No saved game any more: the title stays, with the full bar.
    if (Progress(services()).has(flags::Gotgamestart)) services().loadScene(std::string(scenes::Game));
}

}  // namespace game
