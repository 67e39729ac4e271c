/*
 * Drives the game's presentation behaviours frame by frame and checks what the player would see:
 * localised words and pictures, fades, the opening pictures, the menu and the notice about saving.
 * Each test registers the game's classes or uses a world prepared for it, starts a scene, runs at
 * least one frame and only then reads the objects. Input comes in either as a handler called by
 * name or as a tap on a control's rect. The save folder outlives a start, so a second start on the
 * same world stands for a new launch.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/store/progress_store.hpp"
#include "game/presentation/fades.hpp"
#include "game/presentation/save_notice.hpp"
#include "game/register_game.hpp"
#include "game_world.hpp"
#include "test_world.hpp"

using testing_support::TestWorld;

TEST(LocalizeText, JapaneseOnlyForJapaneseAndOnlyTheElementsThatExist) {
    struct Case {
        const char* language;
        const char* picture;
        const char* text;
    };
    // Only "ja" selects the Japanese fields; a language that is neither, such as "fr", gets the
    // English ones.
    const Case cases[] = {{"ja", "art/ja.svg", "やあ"}, {"en", "art/en.svg", "hi"}, {"fr", "art/en.svg", "hi"}, {"", "art/en.svg", "hi"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        TestWorld w;
        game::registerGame(w.registry);
        w.addPicture("art/ja.svg");
        w.addPicture("art/en.svg");
        // The texts begin as "x", which no case expects, so a match proves that the behaviour
        // replaced them. TextOnly and Neither lack elements on purpose: the behaviour must leave
        // them absent.
        w.writeScene("T", R"({"objects": [
          {"name": "Both", "image": "art/en.svg", "text": "x", "behaviours": [{"class": "LocalizeText", "fields":
            {"m_image_jp": "art/ja.svg", "m_image_en": "art/en.svg", "m_text_jp": "やあ", "m_text_en": "hi"}}]},
          {"name": "TextOnly", "text": "x", "behaviours": [{"class": "LocalizeText", "fields": {"m_text_jp": "やあ", "m_text_en": "hi"}}]},
          {"name": "Neither", "behaviours": [{"class": "LocalizeText"}]}]})");
        w.platform.language = c.language;
        w.start("T");
        w.frames(1);
        EXPECT_EQ(w.obj("Both").image->picture, c.picture);
        EXPECT_EQ(w.obj("Both").text->text, c.text);
        EXPECT_EQ(w.obj("TextOnly").text->text, c.text);
        EXPECT_FALSE(w.obj("TextOnly").image.has_value()) << "no picture element is made";
        EXPECT_FALSE(w.obj("Neither").text.has_value());
    }
}

TEST(Fades, StepwiseFadeEndsJustBelowOpaqueAndFrameFadesCountFrames) {
    TestWorld w;
    game::registerGame(w.registry);
    w.writeScene("T", R"({"objects": [
      {"name": "Pic", "fill": "#ff8000", "behaviours": [{"class": "Fadein"}]},
      {"name": "End", "fill": "#336699", "behaviours": [{"class": "Endfade"}]},
      {"name": "Words", "text": {"text": "hi", "color": "#102030"}, "behaviours": [{"class": "OpenText"}]}]})");
    w.start("T");
    w.frames(1);
    // A reference into the live object, so the later checks read the current alpha without looking
    // it up again.
    auto& pic = w.obj("Pic").image->color;
    EXPECT_EQ(pic.a, 0.0F);
    EXPECT_EQ(pic.r, 1.0F) << "the fade keeps the colour";
    w.obj("Pic").behaviour<game::Fadein>()->startFading();
    // The first step of 0.05 is applied inside startFading itself, before another frame runs.
    EXPECT_FLOAT_EQ(pic.a, 0.05F);
    w.frames(120);
    // Each step adds 0.05, and a sum above 1 is not applied: 19 steps give 0.95, and in float the
    // twentieth lands slightly over 1, so the picture rests there. The 120 frames are more than
    // the fade needs, which shows that it has stopped.
    EXPECT_NEAR(pic.a, 0.95F, 1e-4F) << "nineteen steps: the twentieth sum is just above 1";

    // 1 frame so far applied alpha 0, then 121 more: Endfade passes 1 after 201 frames, OpenText after 112.
    w.frames(80);
    // 1 + 120 + 80 frames make 201; the first applied alpha 0, which leaves 200 steps of 0.005, or
    // about 1.
    EXPECT_NEAR(w.obj("End").image->color.a, 0.005F * 200, 1e-3F);
    EXPECT_GT(w.obj("Words").text->color.a, 1.0F) << "the alpha is not capped";
    // Only the alpha may change: the red of #102030 is 0x10, so it stays 16 / 255.
    EXPECT_FLOAT_EQ(w.obj("Words").text->color.r, 0x10 / 255.0F);
}

TEST(Opening, TwoTapsThenItClosesAndIsNotShownAgain) {
    TestWorld w(WARDROBE_DATA_DIR);
    game::registerGame(w.registry);
    w.start("Closet1");
    w.frames(1);
    EXPECT_TRUE(w.obj("openPanel").activeSelf());
    EXPECT_FALSE(w.obj("Opentext2").activeInHierarchy()) << "the second caption waits for the second picture";
    // The handlers are taken from the class's table and called directly, without a tap. Both names
    // must be registered there, because the result of find is used unchecked.
    auto& handlers = w.obj("Opening").behaviours().front()->classInfo().handlers;
    auto& opening = *w.obj("Opening").behaviours().front();
    handlers.find("PushopenBtn")->second(opening);
    EXPECT_TRUE(w.obj("open2").activeSelf());
    // The first picture is hidden by its alpha, not by being switched off.
    EXPECT_EQ(w.obj("open1").image->color.a, 0.0F);
    // The second picture has its own caption, drawn opaque over the first one's place.
    auto& first = w.obj("Opentext");
    auto& second = w.obj("Opentext2");
    EXPECT_TRUE(second.activeInHierarchy());
    EXPECT_NE(second.text->text, first.text->text);
    EXPECT_EQ(second.canvasRect().x, first.canvasRect().x);
    EXPECT_EQ(second.canvasRect().y, first.canvasRect().y);
    EXPECT_EQ(second.image->color.a, 1.0F) << "it hides the first caption";
    // allObjects lists the objects in drawing order, so a later place in it means drawn on top.
    const auto all = w.scene().allObjects();
    EXPECT_GT(std::find(all.begin(), all.end(), &second), std::find(all.begin(), all.end(), &first)) << "drawn over it";
    handlers.find("PushopenBtn2")->second(opening);
    EXPECT_TRUE(w.obj("open3").animator.isPlaying("palmcircle"));
    EXPECT_FALSE(w.obj("Opentext").activeSelf());
    EXPECT_FALSE(second.activeInHierarchy()) << "the third picture goes without a caption, as before";
    // Made after the last press and before the panel closes, so the flag's write must take the
    // scene as it is at closing to record this change.
    w.obj("setemb").setActive(false);  // a saved object changed meanwhile
    // The panel closes on the 120th frame after the second press: still open after 119, gone one
    // frame later.
    w.frames(119);
    EXPECT_TRUE(w.obj("openPanel").activeSelf());
    w.frames(1);
    EXPECT_FALSE(w.obj("openPanel").activeSelf());
    // A fresh store opened on the save folder sees what reached the disk, not what the running
    // engine holds in memory.
    const engine::ProgressStore onDisk(w.save);
    EXPECT_TRUE(onDisk.hasKey("Gotopening"));
    EXPECT_FALSE(onDisk.snapshot().at("setemb")) << "the flag is written with the scene's snapshot";
    w.start("Closet1");
    w.frames(1);
    EXPECT_FALSE(w.obj("openPanel").activeSelf()) << "seen once per game";
}

TEST(Menu, LinkButtonsOpenTheAddressesFromTheSettings) {
    TestWorld w(WARDROBE_DATA_DIR);
    game::registerGame(w.registry);
    // The flag has to be in the save folder before the scene starts, or the opening panel would be
    // showing when the menu is used.
    engine::ProgressStore(w.save).setFlag("Gotopening");
    w.start("Closet1");
    w.frames(1);
    auto& closet = *w.obj("Controller").behaviours().front();
    closet.classInfo().handlers.find("Pushhowto")->second(closet);
    closet.classInfo().handlers.find("PushsetBtn")->second(closet);
    w.frames(1);
    // Real taps, so the buttons' places and their wiring to the handlers are tested too. The order
    // matters, as the addresses are recorded in the order they are opened.
    for (const char* b : {"menu_web", "menu_privacy", "menu_apps", "menu_social"}) w.tapAt(w.obj(b).canvasRect().centre());
    const auto& s = w.engine().settings();
    // Comparing whole vectors also fails on an address opened twice or one too many.
    EXPECT_EQ(w.platform.opened, (std::vector<std::string>{s.get("link.web"), s.get("link.privacy"), s.get("link.apps"), s.get("link.social")}));
}

// A language chosen in the menu changes the words only: the menu stays open over the view it was
// opened on, and the item in hand stays selected and on the bar's page in view.
TEST(Menu, ALanguageSwitchKeepsTheMenuOpenAndTheItemSelected) {
    GameWorld g;
    auto& m = g.start();
    g.call("Pushhowto");
    // Nine items are needed: with fewer, the selected one could sit on the first page, and a bar
    // that fell back to that page would go unnoticed.
    const std::vector<const char*> held = {"match_item", "steamer_item", "water_item", "crab_item", "driver_item",
                                           "tap_item",   "coin_item",    "star_item",  "pic1_item"};
    for (const char* icon : held) m.show(icon);
    m.selectItem(game::item("pic1_item"));  // the ninth item: on the bar's second page
    g.call("PushsetBtn");
    g.w.frames(1);
    g.w.tapAt(g.w.obj("menu_langja").canvasRect().centre());
    g.w.frames(2);
    EXPECT_TRUE(g.active("menuPanel"));
    EXPECT_EQ(g.w.obj("menuPanel_title").text->text, "メニュー") << "the words did change";
    EXPECT_TRUE(g.active("menu_langja_mark") && !g.active("menu_langen_mark"));
    EXPECT_TRUE(g.manager().isSelected("pic1_item"));
    EXPECT_TRUE(g.active("pic1_mark"));
    EXPECT_GE(g.w.obj("pic1toggle").rect.x, 0) << "the page with the selected item is the one in view";
    g.w.tapAt(g.w.obj("menu_close").canvasRect().centre());
    g.w.frames(1);
    EXPECT_FALSE(g.active("menuPanel"));
    g.w.start("Closet1");  // a new launch starts with the menu closed and nothing in hand
    g.w.frames(1);
    EXPECT_FALSE(g.active("menuPanel"));
    EXPECT_FALSE(g.manager().isSelected("pic1_item"));
}

// While a write cannot reach the disk the player is told, in the game's language, with play going on;
// once a write succeeds again the notice says so for a moment and goes.
TEST(SaveNotice, ShownWhileSavingFailsAndBrieflyOnceItWorksAgain) {
    struct Case {
        const char* language;
        const char* failing;
        const char* back;
    };
    for (const Case& c : {Case{"en", "Progress cannot be saved right now.", "Progress is saved again."},
                          Case{"ja", "いまは進みぐあいを保存できません。", "進みぐあいをまた保存できるようになりました。"}}) {
        SCOPED_TRACE(c.language);
        GameWorld g;
        // Set before the start, so the scene comes up in this case's language.
        g.w.platform.language = c.language;
        g.start();
        g.w.frames(1);
        EXPECT_FALSE(g.shown("savePanel"));
        // The folder gives way to a file of the same name: no write can land.
        const auto kept = g.w.save.string() + ".kept";
        // The real folder is only moved aside, so it can be put back whole for the second half of
        // the test.
        std::filesystem::rename(g.w.save, kept);
        std::ofstream(g.w.save) << "not a folder";
        engine::LogCapture log;
        g.call("Pushtoroom4");
        g.w.engine().saveSnapshot();
        g.w.engine().store().waitForWrites();  // the notice follows the write's outcome
        g.w.frames(2);  // its words are put in as it first shows
        ASSERT_TRUE(g.shown("saveFailingText"));
        // rfind from position 0 is a test for a prefix: the notice may carry more words after this
        // sentence.
        EXPECT_EQ(g.w.obj("saveFailingText").text->text.rfind(c.failing, 0), 0U) << g.w.obj("saveFailingText").text->text;
        EXPECT_FALSE(g.shown("saveBackText"));
        EXPECT_FALSE(g.w.obj("savePanel").image->blocksPointer) << "play goes on beneath it";
        // Changing the view and letting 60 frames pass must not dismiss the notice; only a write
        // that succeeds does.
        g.call("Pushtoroom1");
        g.w.frames(60);
        EXPECT_TRUE(g.shown("saveFailingText")) << "shown for as long as saving fails";
        std::filesystem::remove(g.w.save);
        std::filesystem::rename(kept, g.w.save);
        g.w.engine().saveSnapshot();
        g.w.engine().store().waitForWrites();  // the notice follows the write's outcome
        g.w.frames(2);
        EXPECT_FALSE(g.shown("saveFailingText"));
        ASSERT_TRUE(g.shown("saveBackText"));
        EXPECT_EQ(g.w.obj("saveBackText").text->text, c.back);
        // Seconds are turned into frames at 60 a second; the extra frame carries the count past
        // the end of the notice's time.
        g.w.frames(static_cast<int>(game::SaveNotice::kBackSeconds * 60) + 1);
        EXPECT_FALSE(g.shown("savePanel"));
    }
}
