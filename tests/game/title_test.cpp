/*
 * Runs the title scene from a prepared save through its buttons, the loading bar, the
 * advertisement request and the switch to the game scene. The Title fixture writes settings and
 * flags first and launches afterwards, because the scene decides at start-up what to show. Time
 * moves only when a test asks for frames, so the 5.5 s and 6 s marks are checked to the exact
 * frame. Launching again on the same save folder stands for a restart of the app, and what must
 * survive is read from the disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/log.hpp"
#include "engine/store/progress_store.hpp"
#include "game/register_game.hpp"
#include "test_world.hpp"

namespace {

constexpr int kAdFrame = 330;    // 5.5 s at 60 frames a second
constexpr int kLoadFrame = 360;  // 6 s: the bar is full and the game scene is asked for

/// The real title scene, on null backends, after a save with the given flags.
struct Title {
    // The order matters: classes are registered before a scene is built from them, and settings
    // and flags are on disk before launch() starts the engine. The log member exists before this
    // body runs, so it can catch what the launch logs.
    explicit Title(std::initializer_list<std::string_view> saved = {}) : w(WARDROBE_DATA_DIR) {
        game::registerGame(w.registry);
        // No advertisement to be had and no consent form: the interstitial only logs, nothing waits for it.
        std::filesystem::create_directories(w.save);
        std::ofstream(w.save / "settings.json") << R"({"ads.mode": "nofill", "consent.mode": "notrequired"})";
        engine::ProgressStore store(w.save);
        for (auto k : saved) store.setFlag(k);
        launch();
    }
    // Can be called again at any time for a restart on the same save folder; the single frame lets
    // the scene's start-up run before anything is checked.
    void launch() {
        w.start("TitleScene");
        w.frames(1);
    }
    // Looks the handler up by name in the class of the object's first behaviour, without going
    // through input. The object must have a behaviour, and its class must have registered that
    // name.
    void call(std::string_view handler, const char* object = "TitleManager") {
        auto& b = *w.obj(object).behaviours().front();
        b.classInfo().handlers.find(handler)->second(b);
    }
    // Reads the file itself rather than the running store, so a flag that was set in memory but
    // not saved counts as missing.
    [[nodiscard]] bool onDisk(const char* key) const {
        return engine::ProgressStore::readFlagsOnDisk(w.save / "SaveFile").count(key) > 0;
    }
    [[nodiscard]] std::string scene() { return w.scene().name(); }
    bool active(const char* name) { return w.obj(name).activeSelf(); }
    // Counts requests by the line logged when no advertisement is available. The capture is not
    // cleared by launch(), so the count runs over the whole life of the fixture.
    [[nodiscard]] int adsAsked() const {
        int n = 0;
        for (const auto& t : log.texts()) n += t == "Interstitial ad not loaded";
        return n;
    }

    testing_support::TestWorld w;
    engine::LogCapture log;
};

}  // namespace

TEST(Title, StartUpShowsContinueAndTheSpikeyMessageFromTheirFlags) {
    struct Case {
        bool gamestart, spikey;
    };
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(std::to_string(c.gamestart) + std::to_string(c.spikey));
        // This first launch sees an empty save. The flags are added behind it, and the second
        // launch below has to pick them up; a trace of "10" means a started game without the
        // spikey.
        Title t;
        engine::ProgressStore store(t.w.save);
        if (c.gamestart) store.setFlag("Gotgamestart");
        if (c.spikey) store.setFlag("Gotspikey");
        t.launch();
        EXPECT_EQ(t.active("Contbutton"), c.gamestart);
        EXPECT_EQ(t.active("metalmes"), c.spikey);
        EXPECT_FALSE(t.active("AttentionPanel"));
        EXPECT_FALSE(t.active("Slider_ob"));
        EXPECT_FALSE(t.active("Load_text_ob"));
    }
}

TEST(Title, NewGameOnAFreshInstallLoadsAtOnceAndDeletesNothing) {
    Title t({"Gotopening"});  // a flag without a started game: New game must leave it
    t.call("PushStartButton");
    EXPECT_FALSE(t.active("AttentionPanel"));
    EXPECT_TRUE(t.active("Slider_ob"));
    EXPECT_TRUE(t.active("Load_text_ob"));
    // Frame 329 must still be without a request and frame 330 must have one. Another 29 frames
    // lead to 359, still on the title, and frame 360 switches the scene.
    t.w.frames(kAdFrame - 1);
    EXPECT_EQ(t.adsAsked(), 0);
    t.w.frames(1);
    EXPECT_EQ(t.adsAsked(), 1) << "asked for at 5.5 s";
    t.w.frames(kLoadFrame - kAdFrame - 1);
    EXPECT_EQ(t.scene(), "TitleScene");
    t.w.frames(1);
    EXPECT_EQ(t.scene(), "Closet1");
    EXPECT_TRUE(t.onDisk("Gotopening"));
}

TEST(Title, NewGameOverASavedGameAsksAndDeletesTheSaveOnlyWhenTheBarIsFull) {
    Title t({"Gotgamestart", "Gotmatch", "Gotopening"});
    t.call("PushStartButton");
    EXPECT_TRUE(t.active("AttentionPanel"));
    EXPECT_FALSE(t.active("Slider_ob")) << "nothing starts before the answer";

    t.call("PushAttentionclose");
    EXPECT_FALSE(t.active("AttentionPanel"));
    // Waiting past the full loading time shows that closing the question left no timer running.
    t.w.frames(kLoadFrame + 10);
    EXPECT_EQ(t.scene(), "TitleScene");
    EXPECT_EQ(t.w.obj("Slider_sl").slider->value, 0.0F);
    EXPECT_EQ(t.adsAsked(), 0);
    EXPECT_TRUE(t.onDisk("Gotmatch"));

    t.call("PushStartButton");
    t.call("PushYesbtn");
    EXPECT_FALSE(t.active("AttentionPanel"));
    EXPECT_TRUE(t.active("Slider_ob"));
    // At frame 359 the old save must still be whole; its deletion and the scene switch both belong
    // to frame 360.
    t.w.frames(kLoadFrame - 1);
    EXPECT_TRUE(t.onDisk("Gotmatch")) << "the saved game lasts until the bar is full";
    EXPECT_EQ(t.adsAsked(), 1);
    t.w.frames(1);
    EXPECT_EQ(t.scene(), "Closet1");
    EXPECT_FALSE(t.onDisk("Gotmatch"));
    EXPECT_FALSE(t.onDisk("Gotopening"));
    // The game scene needs a frame of its own for its start-up, which writes the flag into the
    // emptied save.
    t.w.frames(1);
    EXPECT_TRUE(t.onDisk("Gotgamestart")) << "the new game's start sets it again";
    EXPECT_TRUE(t.active("openPanel")) << "the opening plays again";
}

TEST(Title, AppEndedDuringTheBarKeepsTheSavedGame) {
    Title t({"Gotgamestart", "Gotmatch"});
    t.call("PushStartButton");
    t.call("PushYesbtn");
    t.w.frames(kLoadFrame / 2);
    t.launch();  // the old engine goes without any shutdown work, as a killed app
    EXPECT_TRUE(t.onDisk("Gotmatch"));
    EXPECT_TRUE(t.active("Contbutton"));
    // A full loading time after the restart shows that the interrupted bar does not resume.
    t.w.frames(kLoadFrame);
    EXPECT_EQ(t.scene(), "TitleScene");
}

TEST(Title, ContinueLoadsTheGameOnlyIfTheSaveStillExists) {
    for (const bool removed : {false, true}) {
        SCOPED_TRACE(removed ? "save removed after the start" : "save kept");
        Title t({"Gotgamestart", "Gotmatch"});
        // Deleted after the launch, so the title started with a saved game and Continue has to
        // look again when the bar is full.
        if (removed) t.w.engine().store().deleteSaveFile();
        t.call("PushContinueButton");
        t.w.frames(kLoadFrame);
        EXPECT_EQ(t.adsAsked(), 1);
        if (removed) {
            EXPECT_EQ(t.scene(), "TitleScene");
            EXPECT_EQ(t.w.obj("Slider_sl").slider->value, 100.0F);
            // One more frame lets the label catch up with the bar's final value.
            t.w.frames(1);
            EXPECT_EQ(t.w.obj("Load_text").text->text, "LOADING... 100%");
        } else {
            EXPECT_EQ(t.scene(), "Closet1");
            EXPECT_TRUE(t.onDisk("Gotmatch")) << "Continue deletes nothing";
        }
    }
}

TEST(Title, LoadingTextShowsTheWholePercentBelowTheValue) {
    Title t;
    auto& bar = *t.w.obj("Slider_sl").slider;
    for (const auto& [value, text] : {std::pair{0.0F, "LOADING... 0%"}, std::pair{42.7F, "LOADING... 42%"},
                                      std::pair{99.99F, "LOADING... 99%"}, std::pair{100.0F, "LOADING... 100%"}}) {
        // Writing to the slider directly shows that the label follows its value and cuts the
        // fraction off: 42.7 gives 42, and 99.99 gives 99 instead of rounding up to 100.
        bar.value = value;
        t.w.frames(1);
        EXPECT_EQ(t.w.obj("Load_text").text->text, text);
    }
    // While filling, 100 shows only once the tween has ended.
    bar.value = 0;
    t.call("PushContinueButton");
    t.w.frames(kLoadFrame - 1);
    EXPECT_EQ(t.w.obj("Load_text").text->text, "LOADING... 99%");
}

TEST(Title, LinkButtonsOpenTheAddressesFromTheSettings) {
    Title t;
    // Real taps at the centre of each button, so placement and input are tested as well as the
    // handler. The opened addresses are compared in tap order.
    for (const char* b : {"title_web", "title_privacy", "title_apps", "title_social"}) t.w.tapAt(t.w.obj(b).canvasRect().centre());
    const auto& s = t.w.engine().settings();
    EXPECT_EQ(t.w.platform.opened, (std::vector<std::string>{s.get("link.web"), s.get("link.privacy"), s.get("link.apps"), s.get("link.social")}));
}

TEST(Title, ContinueResumesTheGameAsLeftThroughTheMenuTheBackgroundOrAClosedWindow) {
    enum class Leave { Menu, Background, Close };
    for (const Leave how : {Leave::Menu, Leave::Background, Leave::Close}) {
        SCOPED_TRACE(static_cast<int>(how));
        // Without this flag the opening would play when the game scene starts.
        Title t({"Gotopening"});
        t.w.start("Closet1");
        t.w.frames(1);
        t.call("Pushhowto", "Controller");  // the how-to card and the walls are marked saved
        t.call("Pushtoroom2", "Controller");
        switch (how) {
            case Leave::Menu:
                t.call("PushsetBtn", "Controller");
                t.call("PushbackBtn", "menuPanel");
                EXPECT_EQ(t.scene(), "Closet1") << "the switch waits for the end of the frame";
                // The first frame ends with the switch, and the second gives the title scene its
                // start-up, which shows the Continue button.
                t.w.frames(2);
                EXPECT_EQ(t.scene(), "TitleScene");
                EXPECT_TRUE(t.active("Contbutton"));
                break;
            case Leave::Background: t.w.frames(1, {{engine::InputEvent::Kind::Background, {}, 0}}); break;
            case Leave::Close: t.w.engine().shutdown(); break;
        }
        t.launch();  // and the app is killed afterwards: what was saved must be on disk
        t.call("PushContinueButton");
        // The extra frame after the switch lets the game scene start and restore the state it was
        // left in.
        t.w.frames(kLoadFrame + 1);
        ASSERT_EQ(t.scene(), "Closet1");
        EXPECT_FALSE(t.active("howto"));
        EXPECT_TRUE(t.active("Room2"));
        EXPECT_FALSE(t.active("Room1"));
        EXPECT_FALSE(t.active("menuPanel"));
    }
}
