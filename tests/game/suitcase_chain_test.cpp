/*
 * Drives the suitcase and the puzzles around it by calling press handlers by name, then checks
 * which objects are shown and which flags reached the disk. A handler's result depends on what
 * went before: the item put in hand with hold, the flags already set, and the presses made so far.
 * So start() comes before the first press, and hold comes right before the press that needs the
 * item. Where earlier play would have earned a flag, the test sets it directly.
 */
#include <gtest/gtest.h>

#include "game/progress/flags.hpp"
#include "game_world.hpp"

using namespace game::flags;

namespace {

// GoogleTest builds a new fixture object for each test, so the GameWorld and its state are not
// shared between tests.
struct SuitcaseTest : ::testing::Test, GameWorld {
};

}  // namespace

TEST_F(SuitcaseTest, DesertSolvesOnTheLastRingTurnedOnInAnyOrder) {
    start();
    call("Pushtodesert");
    EXPECT_TRUE(active("h1"));
    EXPECT_TRUE(active("h3")) << "the reset leaves two of the h ring shown";
    // cloud on, cactus on, then off again and on, flower h on, flower f on last.
    for (const char* press : {"Pushcloud1", "Pushcac1", "Pushcac2", "Pushcac3", "Pushcac4", "Pushcac1", "Pushcac2", "Pushh1"}) call(press);
    // Cloud, cactus and h are on by now, and only the f ring is left. It takes three presses, f2
    // to f4, and the cover must stay hidden until the third.
    EXPECT_FALSE(active("cover"));
    for (const char* press : {"Pushf2", "Pushf3"}) call(press);
    EXPECT_FALSE(active("cover"));
    call("Pushf4");
    EXPECT_TRUE(active("cover"));
    EXPECT_TRUE(w.obj("liftAnim").animator.isPlaying("liftAnim"));
    // Turning a ring back after the solve clears that ring's flag but must not undo the solve.
    call("Pushcloud2");
    EXPECT_FALSE(manager().suitcase().rings().cloudon);
    EXPECT_TRUE(active("cover")) << "the cover is never hidden again";
    call("Pushtodesert");
    EXPECT_TRUE(active("cover"));
    const auto& rings = manager().suitcase().rings();
    EXPECT_FALSE(rings.cacon || rings.floweron || rings.hanaon || rings.cloudon);
}

TEST_F(SuitcaseTest, LidAndFramesOpenTheWorldsInTurn) {
    start();
    call("Pushopensuit");
    EXPECT_TRUE(active("suitcase2"));
    EXPECT_FALSE(active("suitcase1"));
    call("Pushclosesuit");
    // The same opener now leads to suitcase3 instead of suitcase2, because it looks at this flag
    // when pressed.
    w.engine().store().setFlag(Gotspikey);
    call("Pushopensuit");
    EXPECT_TRUE(active("suitcase3"));
    EXPECT_FALSE(active("suitcase2"));

    hold("camera_item");
    call("Pushframe1");
    EXPECT_FALSE(active("pic1on")) << "only photo 1 goes into frame 1";
    hold("pic1_item");
    call("Pushframe1");
    EXPECT_TRUE(active("descase"));
    hold("pic2_item");
    call("Pushframe2");
    EXPECT_TRUE(active("grasscase"));
    EXPECT_FALSE(active("descase")) << "the inn's entrance replaces the desert's";
    hold("lastphoto_item");
    call("Pushframe3");
    // Frame 3 adds its case beside the grass one, whereas frame 2 took the desert's away.
    EXPECT_TRUE(active("forestcase"));
    EXPECT_TRUE(active("grasscase"));
    EXPECT_TRUE(onDisk(Gotsetpic3));
}

TEST_F(SuitcaseTest, BrochurePageTwoShowsTheMessageOnlyUnderThePinkCard) {
    start();
    call("InnbroitemD");
    call("Pushinnbro1");
    EXPECT_TRUE(active("innbro2"));
    hold("pinkcard_item");
    call("Pushinnbro2");
    EXPECT_TRUE(active("pinkcardmask"));
    EXPECT_TRUE(active("innbro2")) << "the page stays open";
    EXPECT_TRUE(onDisk(Gotmessage));
    // With the card gone, the same press turns back to page one and takes the mask away with it.
    manager().hide("pinkcard_item");
    call("Pushinnbro2");
    EXPECT_TRUE(active("innbro1"));
    EXPECT_FALSE(active("pinkcardmask"));
}

TEST_F(SuitcaseTest, GatedOpenersAreSilentUntilTheirLocks) {
    struct Case {
        const char* handler;
        std::string_view flag;
        const char* opened;
    };
    const Case cases[] = {{"Pushendoor1", Gotinnlock, "endoor2"}, {"Pushopenvdra1", Gotnecklock, "vasedra1open"}, {"Pushopenvdra2", Gotcralock, "vasedra2open"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.handler);
        // Each case starts without a save, so a flag set or a door opened in the previous round
        // cannot carry over.
        w.removeSave();
        start();
        listenCues();
        call(c.handler);
        EXPECT_FALSE(active(c.opened));
        // Silence is required only of the locked press; the one after the flag is set may play a
        // cue.
        EXPECT_TRUE(heard.empty());
        w.engine().store().setFlag(c.flag);
        call(c.handler);
        EXPECT_TRUE(active(c.opened));
    }
}

TEST_F(SuitcaseTest, CameraTakesTheSecondPhotoAndTheBinocularsStay) {
    start();
    hold("camera_item");
    call("Pushsetcamera");
    EXPECT_TRUE(active("cameraon"));
    call("Pushtakepic");
    EXPECT_TRUE(active("getpic2"));
    call("Pushgetpic2");
    EXPECT_TRUE(onDisk(Gotpic2));
    hold("bino_item");
    call("Pushseebench");
    call("Pushseecloser");
    // Two uses in a row must leave the binoculars selected, with one flag saved for each view.
    EXPECT_TRUE(manager().isSelected("bino_item"));
    EXPECT_TRUE(onDisk(Gotseebench) && onDisk(Gotseeicecream));
    hold("gem_item");
    call("Pushnecksq");  // the necklace itself need not be in the bar
    EXPECT_TRUE(active("necklace2_item"));
    EXPECT_TRUE(onDisk(Gotneckgem));
}

// A fade that revealed a pick-up stays faded in at the next start once the pick-up is taken:
// the save keeps only what is shown, and the taken thing is hidden as before the fade.
TEST_F(SuitcaseTest, FadesStayDoneAtTheNextStartAfterTheirPickUpIsTaken) {
    start();
    manager().progress().set(Gotsetmatch);
    hold("match_item");
    call("Pushlit");
    // Gives the candle's fade time to run before its pick-up is taken; the 90 frames below do the
    // same for the lift.
    w.frames(60);
    call("Pushgetbijou");
    call("Pushtodesert");
    for (const char* press : {"Pushcac1", "Pushcac2", "Pushf2", "Pushf3", "Pushf4", "Pushh1"}) call(press);
    w.frames(90);
    call("Pushgetcamera");
    // Both pick-ups must really be gone, or the restart would not test the taken case, so a
    // failure here ends the test.
    ASSERT_FALSE(active("getgem"));
    ASSERT_FALSE(active("getcamera"));
    // The save is deliberately kept, since this second start has to restore what the first half
    // left.
    w.start("Closet1");
    w.frames(1);
    for (const char* fade : {"candleAnim", "liftAnim"}) EXPECT_FLOAT_EQ(w.obj(fade).image->color.a, 1.0F) << fade;
}
