/*
 * Drives the item bar and the item closeups in the real scene, first through handlers called by
 * name and then through pointer taps. Selection rests on two states kept apart, the slot's toggle
 * and the icon being shown, so the tests change one at a time and ask isSelected after each
 * change. start() has to come before call(), show() or hide(), which work on the running scene's
 * objects. Flags must be in the save before start(), and a frame must run before bar positions are
 * read.
 */
#include <gtest/gtest.h>

#include "game/escape/item_bar.hpp"
#include "game/progress/flags.hpp"
#include "game_world.hpp"

namespace {
// GoogleTest builds a new fixture for each test, so the GameWorld base starts anew every time and
// no selection or page carries over.
struct ItemsTest : ::testing::Test, GameWorld {};
}  // namespace

// The crab is shown before its slot is turned on, and match_item stays shown throughout, so the
// match can lose its selection only through its slot going off.
TEST_F(ItemsTest, SelectedNeedsTheSlotOnAndTheIconShown) {
    auto& m = start();
    call("Matchitem");
    EXPECT_FALSE(m.isSelected("match_item")) << "slot on, but nothing in it";
    m.show("match_item");
    EXPECT_TRUE(m.isSelected("match_item"));
    m.show("crab_item");
    call("Crabitem");
    EXPECT_TRUE(m.isSelected("crab_item"));
    EXPECT_FALSE(m.isSelected("match_item")) << "one slot of the bar is on at a time";
    m.hide("crab_item");
    EXPECT_FALSE(m.isSelected("crab_item")) << "a used-up item is not selected although its slot stays on";
    // Read from the toggle itself, to prove that the false above comes from the hidden icon and
    // not from the slot.
    EXPECT_TRUE(w.obj("crabtoggle").toggle->isOn);
}

TEST_F(ItemsTest, CloseupsHideTheirListsAndTheDresses) {
    struct Case {
        const char* open;
        const char* shows;
        // hiddenAfter and keptAfter together make up before; the kept ones pin down that a closeup
        // hides a fixed list and not whatever is open.
        std::vector<const char*> before, hiddenAfter, keptAfter;
    };
    const Case cases[] = {
        {"MatchitemD", "matchBig", {"waterBig", "innbroBig", "pnkBig", "glovekeyBig"}, {"waterBig", "innbroBig", "pnkBig"}, {"glovekeyBig"}},
        {"SteameritemD", "steamerBig", {"matchBig", "crabBig", "flwBig"}, {"matchBig", "flwBig"}, {"crabBig"}},
        {"BinoitemD", "binoBig", {"crayons", "points", "pinkcardBig", "matchBig"}, {"crayons", "points", "pinkcardBig"}, {"matchBig"}},
        {"InnbroitemD", "innbroBig", {"pinkcardmask", "gemBig"}, {"pinkcardmask", "gemBig"}, {}},
        {"PinkcarditemD", "pinkcardBig", {"pinkcardmask", "innbroBig"}, {"innbroBig"}, {"pinkcardmask"}},
        {"GloveitemD", "gloveBig", {"lastkeyBig", "blkBig"}, {"blkBig"}, {"lastkeyBig"}},
    };
    auto& m = start();
    for (const auto& c : cases) {
        // The cases share one scene, so each closes the last closeup and then shows its own
        // starting list.
        call("Pushitemclose");
        for (auto n : c.before) m.show(n);
        call(c.open);
        EXPECT_TRUE(active(c.shows)) << c.open;
        for (auto n : c.hiddenAfter) EXPECT_FALSE(active(n)) << c.open << " should hide " << n;
        for (auto n : c.keptAfter) EXPECT_TRUE(active(n)) << c.open << " should keep " << n;
    }
}

TEST_F(ItemsTest, OnlyTheSpecialClosesBringBackThePlacedCrayons) {
    struct Case {
        const char* close;
        bool crayonsPlaced;
        bool crayonsBack;
    };
    // The last two rows are the controls: a special close with no crayons placed, and the general
    // close with them placed.
    const Case cases[] = {{"Binoitemclose", true, true}, {"Innbroitemclose", true, true}, {"Pinkcarditemclose", true, true},
                          {"Binoitemclose", false, false}, {"Pushitemclose", true, false}};
    for (const auto& c : cases) {
        // The third case saves Gotsetcrayons and the fourth needs it absent, so the save is
        // removed before each launch.
        w.removeSave();
        if (c.crayonsPlaced) preset({game::flags::Gotsetcrayons});
        start();
        call("BinoitemD");
        EXPECT_FALSE(active("crayons"));
        call(c.close);
        EXPECT_FALSE(active("binoBig")) << c.close;
        EXPECT_EQ(active("crayons"), c.crayonsBack) << c.close;
        EXPECT_EQ(active("points"), c.crayonsBack) << c.close;
    }
    // The pink card's own close leaves the card lying on the brochure.
    start();
    w.obj("pinkcardmask").setActive(true);
    call("Pinkcarditemclose");
    EXPECT_TRUE(active("pinkcardmask"));
    call("Pushitemclose");
    EXPECT_FALSE(active("pinkcardmask"));
}

TEST_F(ItemsTest, BarShowsHeldItemsAPageAtATimeAndMarksTheSelectedOne) {
    auto& m = start();
    // Nine items at six to a page: match to gem fill the first, while bino, glove and spikey go to
    // the second, which is also the last.
    const char* held[] = {"match_item", "water_item", "crab_item", "coin_item", "star_item", "gem_item", "bino_item", "glove_item", "spikey_item"};
    for (auto n : held) m.show(n);
    w.frames(1);
    // Goes by the slot's x, since an icon on another page is still shown; a negative x means off
    // the canvas.
    auto onCanvas = [&](const char* icon) { return w.obj(icon).parent()->rect.x >= 0; };
    EXPECT_TRUE(onCanvas("match_item"));
    EXPECT_TRUE(onCanvas("gem_item"));
    EXPECT_FALSE(onCanvas("bino_item")) << "six to a page";
    EXPECT_FALSE(onCanvas("steamer_item")) << "an item not held takes no place";
    EXPECT_LT(w.obj("match_item").parent()->rect.x, w.obj("water_item").parent()->rect.x);
    EXPECT_FALSE(active("bar_prev"));
    EXPECT_TRUE(active("bar_next"));
    call("Gloveitem");
    w.obj("itembar").behaviour<game::ItemBar>()->NextPage();
    w.frames(1);
    EXPECT_TRUE(onCanvas("glove_item"));
    EXPECT_FALSE(onCanvas("match_item"));
    EXPECT_TRUE(active("bar_prev"));
    EXPECT_FALSE(active("bar_next"));
    EXPECT_TRUE(active("glove_mark"));
    EXPECT_FALSE(active("match_mark"));
    EXPECT_TRUE(m.isSelected("match_item") == false && m.isSelected("glove_item"));
}

TEST_F(ItemsTest, ATapSelectsOrPutsDownAndADoubleTapOpensTheCloseupSelected) {
    auto& m = start();
    call("Pushhowto");
    m.show("match_item");
    w.frames(1);
    // Taken once the bar has been laid out, and reused for every tap because no other item is
    // picked up here.
    const engine::Vec2 at = w.obj("match_item").canvasRect().centre();
    w.frames(30);  // later than a double click after the app started
    w.tapAt(at);
    EXPECT_TRUE(m.isSelected("match_item"));
    EXPECT_FALSE(active("matchBig")) << "one click only selects";
    w.frames(30);
    w.tapAt(at);
    EXPECT_FALSE(active("matchBig")) << "clicks 0.5 s apart are two single clicks";
    EXPECT_FALSE(m.isSelected("match_item")) << "a second tap on the selected item puts it down";
    // Five frames are about 0.08 s, so this tap pairs with the one that put the item down: the
    // closeup opens and the item ends up selected again.
    w.frames(5);
    w.tapAt(at);
    EXPECT_TRUE(active("matchBig"));
    EXPECT_TRUE(m.isSelected("match_item")) << "a double-tap leaves the item selected";
    call("Pushitemclose");
    w.frames(30);
    w.tapAt(at);
    EXPECT_FALSE(m.isSelected("match_item")) << "tapped again later, it is put down";
    EXPECT_FALSE(active("matchBig"));
    w.frames(30);
    w.tapAt(at);
    EXPECT_TRUE(m.isSelected("match_item")) << "and picked up again";
}
