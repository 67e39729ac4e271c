// The placements and the consent flow on the local ad and consent services,
// each on a small scene of its own, with the exact log lines.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/ads/ad_overlay.hpp"
#include "engine/ads/house_ad.hpp"
#include "engine/ads/local_ads.hpp"
#include "engine/ads/local_consent.hpp"
#include "engine/core/log.hpp"
#include "engine/files/game_files.hpp"
#include "game/ads/banner_ads.hpp"
#include "game/ads/rewarded_ads.hpp"
#include "game/register_game.hpp"
#include "test_world.hpp"

namespace {

using engine::LogLevel;
using engine::LogLine;
// The two levels the expected log lines use, kept to one letter so that each row of the tables
// below stays readable.
constexpr LogLevel I = LogLevel::Info;
constexpr LogLevel E = LogLevel::Error;

// A scene with one placement, its class filled in by sceneText. The hint panel starts closed and
// hinttop starts visible, so a reward shows as both of them changing and its absence as neither.
const char* const kPlacements = R"({"objects": [
  {"name": "hintPanel", "active": false},
  {"name": "hinttop"},
  {"name": "Ads", "rect": [0, 0, 1, 1], "behaviours": [{"class": "%CLASS%"}]}
]})";

// A scene for the consent flow: an interstitial placement and the consent class share one object,
// so the log shows both the placement's own load and the one the flow starts. Both buttons call
// the same handler. Which of them the class may change is decided by the fields alone, so a button
// left out of them shows that it stays untouched.
const char* const kConsent = R"({"objects": [
  {"name": "privacy1", "rect": [0, 0, 200, 100], "button": {"onClick": ["%CLASS%.LoadAndShowConsentForm"]}},
  {"name": "privacy2", "rect": [0, 200, 200, 100], "button": {"onClick": ["%CLASS%.LoadAndShowConsentForm"]}},
  {"name": "Ads", "rect": [0, 0, 1, 1], "behaviours": [{"class": "InterstitialAds"}, {"class": "%CLASS%", "fields": {%FIELDS%}}]}
]})";

// Fills in a scene template. Each search for the class begins again at the front of the text, so
// cls must not contain the token itself or the loop would not end. The fields token is replaced
// once and sits inside braces, so an empty string leaves a valid empty object. A template without
// that token ignores the argument.
std::string sceneText(std::string text, const std::string& cls, const std::string& fields = "") {
    for (auto at = text.find("%CLASS%"); at != std::string::npos; at = text.find("%CLASS%")) text.replace(at, 7, cls);
    if (auto at = text.find("%FIELDS%"); at != std::string::npos) text.replace(at, 8, fields);
    return text;
}

// Registers the game's classes and writes the settings before a test starts a scene, so the unit
// ids and the consent mode are on disk in time. The consent tests then override the mode on the
// running service. The log is declared after the world, so it is built second and destroyed first.
struct AdsTest : ::testing::Test {
    AdsTest() {
        game::registerGame(w.registry);
        std::ofstream(w.data / "settings.json")
            << R"({"ads.interstitial": "unit-i", "ads.banner": "unit-b", "ads.rewarded": "unit-r", "consent.mode": "notrequired"})";
    }
    // Both services are asked of the engine on each call and not kept, so a test that starts
    // several scenes talks to the current one.
    engine::LocalAdService& ads() { return w.engine().localAds(); }
    engine::LocalConsentService& consent() { return w.engine().localConsent(); }
    // Runs a handler by name on the first behaviour of the object that has one, without going
    // through a button, so a button that is not pressable does not stop it. A name nobody handles
    // throws, which fails the test instead of letting it pass with nothing done.
    void call(const std::string& object, const std::string& handler) {
        for (const auto& b : w.obj(object).behaviours()) {
            auto it = b->classInfo().handlers.find(handler);
            if (it != b->classInfo().handlers.end()) return it->second(*b);
        }
        throw std::runtime_error("no handler " + handler);
    }
    // At 60 frames a second the half second is 30 frames; the other ten leave room for the result
    // to be delivered and logged.
    void waitForLoads() { w.frames(40); }  // a load takes half a second

    testing_support::TestWorld w;
    engine::LogCapture log;
};

// One action in a row's script. The runner adds a frame after each step, so what the step caused
// has been logged before the next one begins.
enum class Step { Wait, Show, Close, Finish };

// A row: the steps to play on a fresh scene and the complete log they must leave, compared by
// level, text and order. A missing line fails the row just as an extra one does.
struct Outcome {
    const char* name;
    const char* placement;
    engine::AdsMode mode;
    std::vector<Step> steps;
    std::vector<LogLine> lines;
    bool rewarded = false;  // the hint panel open and hinttop gone
};

}  // namespace

// Plays each row on a newly started scene. The mode is set and the log cleared between the start
// and the first frame, so the first load already follows the row's mode and its start line is the
// first one captured.
TEST_F(AdsTest, FullScreenPlacementsLogEveryStepOfTheirCycles) {
    using S = Step;
    // The service's own reason for a refused show; both placements append it to a message of their
    // own.
    const char* showFailed = "The advertisement could not be shown.";
    // The first row traced: Wait gives the load's start and its end, Show gives opened, Close
    // gives closed, and the last Wait gives a second "loaded". The load that follows a card, or a
    // failed show, logs no start line, so only its end is expected. In the no fill rows the last
    // Wait adds nothing, which is how the missing retry is seen.
    const std::vector<Outcome> table = {
        {"interstitial shown and closed", "InterstitialAds", engine::AdsMode::Fill, {S::Wait, S::Show, S::Close, S::Wait},
         {{I, "Interstitial ad load start"}, {I, "Interstitial ad loaded"}, {I, "Interstitial ad full screen content opened."},
          {I, "Interstitial ad full screen content closed."}, {I, "Interstitial ad loaded"}}},
        {"interstitial no fill, no retry", "InterstitialAds", engine::AdsMode::NoFill, {S::Wait, S::Show, S::Wait},
         {{I, "Interstitial ad load start"}, {E, "Failed to load interstitial ad :No fill."}, {I, "Interstitial ad not loaded"}}},
        {"interstitial show fails, next load", "InterstitialAds", engine::AdsMode::FailShow, {S::Wait, S::Show, S::Wait},
         {{I, "Interstitial ad load start"}, {I, "Interstitial ad loaded"},
          {E, std::string("Interstitial ad failed to open full screen content with error : ") + showFailed},
          {I, "Interstitial ad loaded"}}},
        {"interstitial shown during its load", "InterstitialAds", engine::AdsMode::Fill, {S::Show, S::Wait},
         {{I, "Interstitial ad load start"}, {I, "Interstitial ad not loaded"}, {I, "Interstitial ad loaded"}}},
        {"rewarded watched to the end", "RewardedAds", engine::AdsMode::Fill, {S::Wait, S::Show, S::Finish, S::Wait},
         {{I, "Rewarded ad load start"}, {I, "Reward ad loaded"}, {I, "Rewarded ad full screen content opened."}, {I, "GetReward"},
          {I, "Rewarded ad full screen content closed."}, {I, "Reward ad loaded"}},
         true},
        {"rewarded closed before the reward", "RewardedAds", engine::AdsMode::Fill, {S::Wait, S::Show, S::Close, S::Wait},
         {{I, "Rewarded ad load start"}, {I, "Reward ad loaded"}, {I, "Rewarded ad full screen content opened."},
          {I, "Rewarded ad full screen content closed."}, {I, "Reward ad loaded"}}},
        {"rewarded no fill", "RewardedAds", engine::AdsMode::NoFill, {S::Wait, S::Show, S::Wait},
         {{I, "Rewarded ad load start"}, {E, "Failed to load reward ad : No fill."}, {I, "Rewarded ad not loaded"}}},
        {"rewarded show fails, next load", "RewardedAds", engine::AdsMode::FailShow, {S::Wait, S::Show, S::Wait},
         {{I, "Rewarded ad load start"}, {I, "Reward ad loaded"},
          {E, std::string("Rewarded ad failed to open full screen content with error : ") + showFailed}, {I, "Reward ad loaded"}}},
        {"rewarded shown during its load", "RewardedAds", engine::AdsMode::Fill, {S::Show, S::Wait},
         {{I, "Rewarded ad load start"}, {I, "Rewarded ad not loaded"}, {I, "Reward ad loaded"}}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        // The class name picks the handler that shows the card and the unit id that the service
        // must have been asked for.
        const bool interstitial = std::string(row.placement) == "InterstitialAds";
        w.writeScene("Placement", sceneText(kPlacements, row.placement));
        w.start("Placement");
        ads().setMode(row.mode);
        log.clear();
        w.frames(1);
        for (Step s : row.steps) {
            if (s == Step::Wait) waitForLoads();
            if (s == Step::Show) call("Ads", interstitial ? "ShowInterstitial" : "ShowReward");
            if (s == Step::Close) ads().closeCard();
            if (s == Step::Finish) ads().finishCard();
            // Closing or finishing a card is reported to the placement in the next frame, so
            // without this one the following step could run before the placement knows.
            w.frames(1);
        }
        EXPECT_EQ(log.lines(), row.lines);
        EXPECT_FALSE(ads().card()) << "no card is left on screen";
        // Only the row watched to the end expects a change here. A card closed early must leave
        // the panel closed and hinttop in place, exactly as the scene declared them.
        EXPECT_EQ(w.obj("hintPanel").activeSelf(), row.rewarded);
        EXPECT_EQ(w.obj("hinttop").activeSelf(), !row.rewarded);
        // The ids come from the settings written by the fixture. A placement that asked with the
        // other one's id would still log the right lines, so the id is checked separately.
        for (const auto& id : ads().unitIds()) EXPECT_EQ(id, interstitial ? "unit-i" : "unit-r");
    }
}

// What the rewarded placement tells the hint panel's offer: an advertisement to watch,
// one on its way, or none to be had until the player tries again.
TEST_F(AdsTest, TheRewardedOfferSaysWhetherOneCanBeWatched) {
    using Offer = game::RewardedAds::Offer;
    w.writeScene("Placement", sceneText(kPlacements, "RewardedAds"));
    w.start("Placement");
    w.frames(1);
    // The reference belongs to the scene just started; this test starts no second one, so it stays
    // usable to the end.
    auto& placement = *w.obj("Ads").behaviour<game::RewardedAds>();
    EXPECT_EQ(placement.offer(), Offer::Loading);
    waitForLoads();
    EXPECT_EQ(placement.offer(), Offer::Ready);
    // No frame runs between these changes and the questions, so the offer reads the network at the
    // moment it is asked. Going offline does not throw the loaded advertisement away: with the
    // network back it is Ready without another load.
    w.platform.network = engine::Reachability::NotReachable;
    EXPECT_EQ(placement.offer(), Offer::Unavailable) << "offline";
    w.platform.network = engine::Reachability::ViaCarrier;
    EXPECT_EQ(placement.offer(), Offer::Ready);

    // The failed show is followed by a load that succeeds within the wait, yet the offer stays
    // Unavailable. The failure is remembered apart from the load's state, until the player asks
    // again.
    ads().setMode(engine::AdsMode::FailShow);
    placement.ShowReward();
    w.frames(1);
    waitForLoads();
    EXPECT_EQ(placement.offer(), Offer::Unavailable) << "the show failed; a new one has loaded, but the player should know";
    // The mode is set before the load it should decide. Asking again forgets the failed show at
    // once, so the offer is Loading first and becomes Unavailable only when this load has found
    // nothing.
    ads().setMode(engine::AdsMode::NoFill);
    placement.LoadRewardedAd();  // trying again
    EXPECT_EQ(placement.offer(), Offer::Loading);
    waitForLoads();
    EXPECT_EQ(placement.offer(), Offer::Unavailable) << "no fill";
    // A request that ended in no fill does not block the next one: the same call brings the offer
    // back to Ready once there is something to load.
    ads().setMode(engine::AdsMode::Fill);
    placement.LoadRewardedAd();
    waitForLoads();
    EXPECT_EQ(placement.offer(), Offer::Ready);
    // Showing uses the loaded advertisement up, so the offer goes back to Loading while the card
    // is still on screen, long before the next load could end.
    placement.ShowReward();
    w.frames(1);
    EXPECT_EQ(placement.offer(), Offer::Loading) << "the card on screen";
}

// Checks the two ways a rewarded card ends: its countdown running out, which rewards, and its
// close control, which does not.
TEST_F(AdsTest, TheGameWaitsBeneathACardAndItsCountdownAloneRewards) {
    w.writeScene("Placement", sceneText(kPlacements, "RewardedAds"));
    w.start("Placement");
    waitForLoads();
    call("Ads", "ShowReward");
    w.frames(1);
    ASSERT_TRUE(ads().card());
    // Taken once the card is up, so any game time that passes beneath it shows as a difference
    // from this value.
    const double before = w.engine().clock().time();
    // 240 frames with the card up. The comparison below is exact, not approximate, because the
    // clock must not move at all.
    w.frames(60 * 4);  // four of the five seconds
    EXPECT_EQ(w.engine().clock().time(), before) << "game time stands still under the card";
    EXPECT_FALSE(w.obj("hintPanel").activeSelf());
    // A tap beside the close control does nothing; the countdown's end rewards and closes.
    w.tapAt({540, 900});
    EXPECT_TRUE(ads().card());
    // The fifth second and one frame more: 240 and 61 make 301 frames against the 300 of a five
    // second countdown. The card then closes by itself, and the clock has moved on by the end of
    // these frames.
    w.frames(61);
    EXPECT_FALSE(ads().card());
    EXPECT_TRUE(w.obj("hintPanel").activeSelf());
    EXPECT_GT(w.engine().clock().time(), before);

    // The next one, closed by its close control before the end: no reward.
    w.obj("hintPanel").setActive(false);
    // The load that followed the first card has to finish first, or the show below would find
    // nothing to put on screen.
    waitForLoads();
    call("Ads", "ShowReward");
    w.frames(1);
    ASSERT_TRUE(ads().card());
    // Cleared with the card already up, so the line for its opening does not count among those
    // expected below.
    log.clear();
    // This point lies on the close control. The card is gone as soon as the tap is done, while the
    // placement hears of it a frame later.
    w.tapAt({940, 240});
    EXPECT_FALSE(ads().card());
    w.frames(1);  // its closing arrives in the next frame
    // One line and no GetReward. The next load has begun by now, but a single frame is far too
    // short for its "loaded" line to appear.
    EXPECT_EQ(log.texts(), std::vector<std::string>{"Rewarded ad full screen content closed."});
    EXPECT_FALSE(w.obj("hintPanel").activeSelf());
}

// Japanese gets its own keywords; the other languages tried, and an empty one, get the English
// pair.
TEST_F(AdsTest, RequestsCarryTheKeywordsOfTheDeviceLanguage) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> table = {
        {"ja", {"ゲーム", "モバイルゲーム"}}, {"en", {"game", "mobile games"}}, {"fr", {"game", "mobile games"}}, {"", {"game", "mobile games"}}};
    // All three placements sit on one object, so a single start yields one request from each and
    // the keywords can be compared across them.
    w.writeScene("Placement", R"({"objects": [{"name": "hintPanel"}, {"name": "hinttop"}, {"name": "Ads", "rect": [0, 0, 1, 1],
        "behaviours": [{"class": "InterstitialAds"}, {"class": "BannerAds"}, {"class": "RewardedAds"}]}]})");
    for (const auto& [language, keywords] : table) {
        SCOPED_TRACE(language);
        // Set before the start, because the requests go out in the first frame and carry the
        // language found by then. The count of three holds on every pass, so requests of an
        // earlier start do not pile up.
        w.platform.language = language;
        w.start("Placement");
        w.frames(1);
        ASSERT_EQ(ads().requests().size(), 3U) << "one request per placement";
        for (const auto& r : ads().requests()) EXPECT_EQ(r.keywords, keywords);
    }
}

// Follows one banner through a repeated request, its removal, a second removal and a load without
// fill.
TEST_F(AdsTest, OneBannerAtTheBottomEdgeUntilDestroyed) {
    w.writeScene("Placement", R"({"objects": [{"name": "Ads", "rect": [0, 0, 1, 1], "behaviours": [{"class": "BannerAds"}]}]})");
    w.start("Placement");
    w.frames(1);
    // The placement has already asked for a banner in the first frame. This request comes before
    // that load can end, so only one view exists afterwards and the log below holds a single
    // completion line instead of two.
    call("Ads", "BannerStart");  // a second request replaces the first
    waitForLoads();
    EXPECT_EQ(ads().bannerViews(), 1U);
    ASSERT_EQ(ads().shownBanners().size(), 1U);
    const engine::Rect strip = ads().shownBanners()[0];
    // Canvas y grows downwards, so the strip's top plus its height gives its lower edge, which
    // must meet the canvas's own.
    EXPECT_EQ(strip.y + strip.h, engine::kCanvasHeight);
    EXPECT_EQ(strip.w, engine::kCanvasWidth);
    // A point ten units above the bottom edge counts as covered by the overlay while the banner is
    // there, and no longer once it is destroyed.
    EXPECT_TRUE(w.engine().adOverlay().covers({540, engine::kCanvasHeight - 10}));
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"バナー表示完了"}));
    call("Ads", "BannerDestroy");
    call("Ads", "BannerDestroy");  // nothing left to destroy
    EXPECT_EQ(ads().bannerViews(), 0U);
    EXPECT_FALSE(w.engine().adOverlay().covers({540, engine::kCanvasHeight - 10}));

    ads().setMode(engine::AdsMode::NoFill);
    log.clear();
    call("Ads", "BannerStart");
    waitForLoads();
    // A banner that cannot be loaded is logged as information, whereas the two full screen
    // placements log the same event as an error.
    EXPECT_EQ(log.lines(), (std::vector<LogLine>{{I, "バナー読み込み失敗No fill."}}));
    EXPECT_TRUE(ads().shownBanners().empty());
}

namespace {
// A row of the consent table. An empty answer means that no form may appear; a value means that
// one must appear, and is what the player then chooses. The lines are the flow's own, with the
// placement's lines left out.
struct ConsentOutcome {
    const char* name;
    engine::ConsentMode mode;
    std::optional<bool> answer;  // the player's answer on the form, when one shows
    std::vector<std::string> lines;
    bool pressable;
    bool interstitialStarted;
};
}  // namespace

// Runs the flow once for each mode and checks its log, the button and whether advertisements were
// started.
TEST_F(AdsTest, ConsentFlowOutcomes) {
    // The button and the advertisements are decided separately: after a refusal, or when the form
    // fails to load, privacy1 can be pressed though nothing was started, and with consent not
    // required it is the other way round.
    const std::vector<ConsentOutcome> table = {
        {"not required", engine::ConsentMode::NotRequired, {}, {"ConsentStatus = NotRequired", "CanRequestAds = True"}, false, true},
        {"required, accepted", engine::ConsentMode::Required, true, {"ConsentStatus = Obtained", "CanRequestAds = True"}, true, true},
        {"required, declined", engine::ConsentMode::Required, false, {"ConsentStatus = Obtained", "CanRequestAds = False"}, true, false},
        {"denied", engine::ConsentMode::Denied, {}, {"ConsentStatus = NotRequired", "CanRequestAds = False"}, false, false},
        {"update error", engine::ConsentMode::UpdateError, {}, {"error consentError = The consent information could not be updated."}, false,
         false},
        {"form error", engine::ConsentMode::FormError, {}, {"error consentError = The consent form could not be loaded."}, true, false},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        // An answer kept from the row before would stand and no form would show. The accepted row
        // comes right before the declined one, so the latter depends on this.
        std::filesystem::remove(w.save / "ConsentChoice");
        // Only privacy1 is handed to the class, which is why privacy2 must come out unchanged at
        // the end.
        w.writeScene("Consent", sceneText(kConsent, "GDPR", R"("_privacyButton": "privacy1")"));
        w.start("Consent");
        // Replaces the mode from settings.json. It has to happen before the first frame, in which
        // the flow begins.
        consent().setMode(row.mode);
        log.clear();
        w.frames(1);
        EXPECT_FALSE(w.obj("privacy1").button->interactable) << "not pressable while the flow runs";
        // With the frame above this makes 31, enough for the update and the loading of the form;
        // the other consent tests wait the same number.
        w.frames(30);
        EXPECT_EQ(consent().formShowing(), row.answer.has_value());
        if (row.answer) {
            EXPECT_TRUE(w.engine().adOverlay().modal());
            consent().answer(*row.answer);
        }
        w.frames(40);
        // Separates the flow's lines from the placement's, whose loads end at moments of their own
        // and would otherwise mix into the order. Load starts are counted, other lines beginning
        // with "Interstitial" are dropped, and the rest must match the row.
        std::vector<std::string> flow;
        int starts = 0;
        for (const auto& l : log.lines()) {
            if (l.text == "Interstitial ad load start") ++starts;
            else if (l.text.rfind("Interstitial", 0) != 0) flow.push_back(l.text);
            if (l.text.rfind("Interstitial", 0) != 0) {
                // The two error rows pass here as well: the flow reports its errors at the
                // information level.
                EXPECT_EQ(l.level, I) << l.text;
            }
        }
        EXPECT_EQ(flow, row.lines);
        // For an accepted form this is 2: one start in the first frame, before any answer, and one
        // after consent. For a declined one the second never comes and the count stays 1.
        EXPECT_EQ(starts, row.interstitialStarted ? 2 : 1) << "the placement's own start, then the flow's";
        EXPECT_EQ(ads().initialized(), row.interstitialStarted);
        EXPECT_EQ(ads().eventsOnMainLoop(), row.interstitialStarted) << "set before the client is initialised";
        EXPECT_EQ(w.obj("privacy1").button->interactable, row.pressable);
        EXPECT_TRUE(w.obj("privacy2").button->interactable) << "not this flow's button: left as the scene made it";
        // Guards the line after it, which looks inside an optional value.
        ASSERT_TRUE(consent().lastParameters());
        EXPECT_FALSE(consent().lastParameters()->underAgeOfConsent);
    }
}

// A window draws a frame only when its fingerprint changed: the fingerprint's pass sees every text as
// one line, and once moved the form's buttons (in the press's layout) away from where they were drawn.
TEST_F(AdsTest, TheConsentFormTakesATapWhereItWasDrawn) {
    w.writeScene("Consent", sceneText(kConsent, "GDPR", R"("_privacyButton": "privacy1")"));
    w.start("Consent");
    consent().setMode(engine::ConsentMode::Required);
    // Puts the form on screen without drawing it, so the screenshot below is its first real draw.
    w.frames(31);
    ASSERT_TRUE(consent().formShowing());
    std::string error;
    (void)w.engine().screenshot(w.root / "form.png", error);  // a real draw, as a window's first frame of the form
    // A copy of the rectangle, so that the later passes cannot change it; the layout is asked for
    // a second time after them.
    const engine::Rect drawn = w.engine().adOverlay().formLayout().accept;
    w.frames(3);  // frames that look the same: only their fingerprints are taken
    const engine::Rect pressed = w.engine().adOverlay().formLayout().accept;
    // Wrapping the text into more or fewer lines moves the buttons up or down, so the height on
    // screen is the value that would give a changed layout away.
    EXPECT_EQ(pressed.y, drawn.y);
    w.tapAt(drawn.centre());
    EXPECT_FALSE(consent().formShowing()) << "a tap on the Accept button as drawn answers the form";
    EXPECT_EQ(consent().choice(), true);
}

// Accepts on the form, starts again with the same save folder, then refuses through the privacy
// button and finally lets the form fail to load.
TEST_F(AdsTest, TheAnswerIsKeptAcrossStartsAndTheFormShowsAgainOnRequest) {
    w.writeScene("Consent", sceneText(kConsent, "GDPR", R"("_privacyButton": "privacy1")"));
    w.start("Consent");
    consent().setMode(engine::ConsentMode::Required);
    w.frames(31);
    ASSERT_TRUE(consent().formShowing());
    w.tapAt(w.engine().adOverlay().formLayout().accept.centre());
    EXPECT_FALSE(consent().formShowing());

    w.start("Consent");  // the next launch: asked again, and the kept answer stands
    consent().setMode(engine::ConsentMode::Required);
    log.clear();
    // Nearly twice the 31 frames in which a form would have appeared, and also enough for both
    // interstitial loads to end.
    w.frames(60);
    EXPECT_FALSE(consent().formShowing());
    // In order: the placement's own load starts, the flow finds the kept answer, the flow starts a
    // second load, and then both loads end.
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"Interstitial ad load start", "ConsentStatus = Obtained", "CanRequestAds = True",
                                                     "Interstitial ad load start", "Interstitial ad loaded", "Interstitial ad loaded"}));
    // The privacy button shows the form again; the new answer is kept.
    log.clear();
    // A real tap this time, not a direct call: it works only because the flow has made the button
    // pressable.
    w.tapAt(w.obj("privacy1").canvasRect().centre());
    // The form has to load first; no update comes before it on this path, so 20 frames are enough.
    w.frames(20);
    EXPECT_EQ(log.texts(), std::vector<std::string>{"LoadAndShowConsentForm Start!"});
    ASSERT_TRUE(consent().formShowing());
    consent().answer(false);
    w.frames(2);
    EXPECT_EQ(consent().choice(), false);
    EXPECT_EQ(log.texts(), std::vector<std::string>{"LoadAndShowConsentForm Start!"}) << "a dismissal without error adds nothing";

    // The mode takes effect on the running service, so the next request for a form fails without a
    // new start.
    consent().setMode(engine::ConsentMode::FormError);
    log.clear();
    call("Ads", "LoadAndShowConsentForm");
    w.frames(20);
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"LoadAndShowConsentForm Start!",
                                                     "error loadError = The consent form could not be loaded."}));
}

TEST_F(AdsTest, ADamagedConsentChoiceIsSetAsideAndAskedAgain) {
    // The save folder need not exist before the first start, and opening the stream would fail
    // without it.
    std::filesystem::create_directories(w.save);
    std::ofstream(w.save / "ConsentChoice") << "yes please";
    w.writeScene("Consent", sceneText(kConsent, "GDPR", ""));
    w.start("Consent");
    consent().setMode(engine::ConsentMode::Required);
    // The log has not been cleared since the start, so its first line shows that the damage is
    // reported while the engine starts, before the flow has run a frame.
    ASSERT_FALSE(log.lines().empty());
    EXPECT_EQ(log.lines()[0].level, E);
    EXPECT_NE(log.lines()[0].text.find("is damaged"), std::string::npos) << log.lines()[0].text;
    // The player's file is kept under another name with its content unchanged, and reading it to
    // the end proves that nothing was lost or rewritten.
    std::ifstream aside(w.save / "ConsentChoice.damaged");
    std::string kept((std::istreambuf_iterator<char>(aside)), {});
    EXPECT_EQ(kept, "yes please");
    w.frames(31);
    EXPECT_TRUE(consent().formShowing()) << "no privacy button wired, and the flow runs all the same";
}

TEST_F(AdsTest, Gdpr2ChangesItsButtonsOnlyWhenBothAreWired) {
    // The last member is the expected state of whichever buttons the row wires; the buttons it
    // does not wire are not checked.
    struct Row {
        std::string fields;
        bool wired1, wired2, pressable;
    };
    // Traced for the second row: privacy1 is switched off at the start, the form is accepted, and
    // the button still stays off because its partner was never named. The first row names both and
    // gets both back.
    const std::vector<Row> table = {
        {R"("_privacyButton": "privacy1", "_privacyButton2": "privacy2")", true, true, true},
        {R"("_privacyButton": "privacy1")", true, false, false},
        {R"("_privacyButton2": "privacy2")", false, true, false},
    };
    for (const auto& [fields, wired1, wired2, pressable] : table) {
        SCOPED_TRACE(fields);
        // Each row accepts the form. With that answer kept, the next row would show no form and
        // its answer would have nothing on screen to settle.
        std::filesystem::remove(w.save / "ConsentChoice");
        w.writeScene("Consent", sceneText(kConsent, "GDPR2", fields));
        w.start("Consent");
        consent().setMode(engine::ConsentMode::Required);
        w.frames(31);
        consent().answer(true);
        w.frames(40);
        // A wired button is made not pressable at the start and changes only when both are wired.
        if (wired1) {
            EXPECT_EQ(w.obj("privacy1").button->interactable, pressable);
        }
        if (wired2) {
            EXPECT_EQ(w.obj("privacy2").button->interactable, pressable);
        }
        EXPECT_TRUE(ads().initialized()) << "the flow itself goes on";
    }
}

// The player's own settings.json may name the house advertisement's picture and address: the
// picture must be one of the game's own, as scene pictures are, and the address a plain web one.
TEST_F(AdsTest, TheHouseAdvertisementKeepsToTheDataFolderAndToWebAddresses) {
    // The one picture that exists in the data folder. The cases that name another file must
    // therefore fail for the reason given in their row.
    w.addPicture("art/house.svg");
    const engine::FolderFiles files(w.data);
    struct Case {
        const char* setting;
        const char* problem;  // nullptr: shown
    };
    // The fourth path starts inside the folder and then climbs two levels, so looking at its
    // beginning alone would let it through. The .txt file does not exist either, yet its row
    // expects the message about the type: that is checked before the file is looked for.
    for (const Case& c : std::initializer_list<Case>{{"art/house.svg", nullptr},
                                                     {"../../../../etc/passwd", "is outside the data folder"},
                                                     {"/etc/passwd", "is outside the data folder"},
                                                     {"art/../../secret.png", "is outside the data folder"},
                                                     {"art/house.txt", "must be .svg or .png"},
                                                     {"art/none.png", "is not found in"}}) {
        SCOPED_TRACE(c.setting);
        log.clear();
        const std::string shown = engine::houseAdPicture(c.setting, files);
        // A refusal returns an empty string and an accepted setting comes back exactly as written.
        EXPECT_EQ(shown, c.problem ? "" : c.setting);
        if (c.problem) {
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_EQ(log.lines()[0].level, E);
            EXPECT_NE(log.lines()[0].text.find(std::string("ads.house.picture \"") + c.setting + "\" " + c.problem), std::string::npos)
                << log.lines()[0].text;
        } else {
            EXPECT_TRUE(log.lines().empty());
        }
    }
    // Two schemes other than the web's, one address with no host and one with a space in it: each
    // is refused with one line that names the setting.
    for (const char* link : {"javascript:alert(1)", "file:///etc/passwd", "https://", "https://x.example/a b"}) {
        log.clear();
        EXPECT_EQ(engine::houseAdLink(link), "") << link;
        ASSERT_EQ(log.lines().size(), 1u) << link;
        EXPECT_NE(log.lines()[0].text.find("ads.house.link"), std::string::npos) << log.lines()[0].text;
    }
    EXPECT_EQ(engine::houseAdLink("https://example.com/apps"), "https://example.com/apps");

    // From the player's settings at start: named at once, neither the file nor the address used.
    std::filesystem::create_directories(w.save);
    std::ofstream(w.save / "settings.json")
        << R"({"consent.mode": "notrequired", "ads.house.picture": "../../../../etc/passwd", "ads.house.link": "file:///etc/passwd"})";
    // A scene without any placement, so the two messages must come from the engine's start and not
    // from an advertisement being requested.
    w.writeScene("Plain", R"({"objects": [{"name": "Thing", "rect": [0, 0, 10, 10]}]})");
    log.clear();
    w.start("Plain");
    // Other levels may also write during the start, so only the errors are collected. Their order
    // is fixed: the picture first, then the address.
    std::vector<std::string> errors;
    for (const auto& l : log.lines())
        if (l.level == E) errors.push_back(l.text);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("ads.house.picture \"../../../../etc/passwd\" is outside the data folder"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("ads.house.link \"file:///etc/passwd\" is not a plain http(s) address"), std::string::npos) << errors[1];
}
