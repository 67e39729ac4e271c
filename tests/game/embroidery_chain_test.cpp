/*
 * Checks the embroidery cat, the nailed plate, the coin machine, the tap and the star by calling
 * their handlers in order. The cat is a sequence puzzle whose progress is read from
 * embroidery().catSteps() and from the part that wiggles. The coin machine depends on which coin
 * is selected and on the Gotelelock flag, which stands for its power. Timed changes are reached by
 * running frames, 60 to the second, and the last test starts the game again in the middle of one.
 */
#include <gtest/gtest.h>

#include "game/progress/flags.hpp"
#include "game_world.hpp"

using namespace game::flags;

namespace {

struct EmbroideryTest : ::testing::Test, GameWorld {
    // The clip has the same name as the object that plays it, so one name serves for both.
    bool wiggles(const char* part) { return w.obj(part).animator.isPlaying(part); }
};

}  // namespace

TEST_F(EmbroideryTest, CatSolvedByEarTailEarPawTailPawAndResetByAnyWrongPress) {
    start();
    call("Pushtocat");
    call("Pushtocatup");
    EXPECT_TRUE(wiggles("earAnim"));
    listenCues();
    // Ear and tail are right, but the third step wants the ear again, so the second tail press
    // clears the progress back to no steps.
    for (const char* press : {"Pushear", "Pushtail", "Pushtail"}) call(press);
    EXPECT_TRUE(wiggles("earAnim")) << "a wrong press starts again at the ear";
    EXPECT_FALSE(wiggles("tailAnim"));
    EXPECT_EQ(manager().embroidery().catSteps(), (std::array<bool, 6>{}));
    call("Pushpaw");  // wrong in state 0: only the purr
    EXPECT_EQ(heard.back(), "Pur");
    // The four presses so far have sounded too; clearing them lets the list below cover just the
    // solving run.
    heard.clear();
    // These are five of the six steps, which leaves the paw as the part wanted last.
    for (const char* press : {"Pushear", "Pushtail", "Pushear", "Pushpaw", "Pushtail"}) call(press);
    EXPECT_TRUE(wiggles("pawAnim")) << "the wiggle always shows the part wanted next";
    call("Pushpaw");
    // The first five presses purr, while the solving one plays Cute in place of a purr.
    EXPECT_EQ(heard, (std::vector<std::string>{"Pur", "Pur", "Pur", "Pur", "Pur", "Cute"}));
    EXPECT_TRUE(onDisk(Gotcat));
    EXPECT_TRUE(active("getdriver"));
    EXPECT_TRUE(active("catbody2"));
    for (auto part : {"earAnim", "tailAnim", "pawAnim", "eye", "catbody"}) EXPECT_FALSE(active(part)) << part;
    // Coming back up to a solved cat: no wiggle, already past the first step.
    call("Pushtocat");
    call("Pushtocatup");
    EXPECT_FALSE(wiggles("earAnim"));
    EXPECT_TRUE(manager().embroidery().catSteps()[0]);
}

TEST_F(EmbroideryTest, APartWhoseWiggleStopsIsShownAtRest) {
    start();
    call("Pushtocat");
    call("Pushtocatup");
    w.frames(12);  // the ear is mid-wiggle
    // If the ear happened to be upright here, the check for zero further down would prove nothing.
    ASSERT_NE(w.obj("earAnim").rotation, 0.0F);
    call("Pushear");
    w.frames(12);
    // The comparison is exact because a stopped part is put back to rest, not left at the angle
    // its clip had reached.
    EXPECT_EQ(w.obj("earAnim").rotation, 0.0F) << "a still ear left askew reads as the part still wiggling";
    EXPECT_NE(w.obj("tailAnim").rotation, 0.0F);
    call("Pushpaw");  // wrong: back to the ear
    w.frames(1);
    EXPECT_EQ(w.obj("tailAnim").rotation, 0.0F);
    EXPECT_EQ(w.obj("pawAnim").rotation, 0.0F);
}

TEST_F(EmbroideryTest, NailsTakeThePlateOffOnceAllFourAreOut) {
    start();
    // Selected once for three nails: taking a nail out does not use the screwdriver up.
    hold("driver_item");
    for (const char* n : {"Pushnail1", "Pushnail2", "Pushnail3"}) call(n);
    EXPECT_TRUE(active("metal"));
    EXPECT_FALSE(active("nail3"));
    manager().hide("driver_item");
    call("Pushnail4");  // without the screwdriver: the plate still comes off
    EXPECT_FALSE(active("metal"));
    EXPECT_TRUE(active("nail4"));
    EXPECT_FALSE(onDisk(Gotnail4));
    EXPECT_TRUE(onDisk(Gotallnails));
}

TEST_F(EmbroideryTest, CoinSlotAndPlayButtonFollowPowerAndCoin) {
    start();
    listenCues();
    // The order of the steps matters: coin3 and then the plain coin are tried without power, then
    // both again once Gotelelock is set.
    hold("coin3_item");
    call("Pushsetcoin");
    EXPECT_TRUE(manager().isSelected("coin3_item")) << "the finale's coin without power does nothing";
    EXPECT_TRUE(heard.empty());
    hold("coin_item");
    call("Pushsetcoin");
    EXPECT_FALSE(active("coin_item"));
    EXPECT_TRUE(active("insertAnim"));
    w.frames(30);
    EXPECT_TRUE(active("getcoin2")) << "the coin comes back half a second later";
    EXPECT_FALSE(active("insertAnim"));
    call("Pushgetcoin2");
    EXPECT_TRUE(active("coin_item"));
    EXPECT_FALSE(onDisk(Gotcoin)) << "taking it back writes no flag";

    // From here the machine has power, so the same coin and handler now bring up the play button
    // and the coin does not come back.
    w.engine().store().setFlag(Gotelelock);
    hold("coin_item");
    call("Pushsetcoin");
    EXPECT_TRUE(active("playbtn"));
    call("Pushplaybtn");
    EXPECT_TRUE(active("getstar"));
    EXPECT_FALSE(active("starmini2"));
    EXPECT_TRUE(active("clawAnim"));
    // Seven seconds are 420 frames: the claw must still be there after 419 and gone after one
    // more.
    w.frames(419);
    EXPECT_TRUE(active("clawAnim"));
    w.frames(1);
    EXPECT_FALSE(active("clawAnim")) << "the claw runs for seven seconds";

    hold("coin3_item");
    call("Pushsetcoin");
    EXPECT_TRUE(onDisk(Gotsetcoin3));
    // The first play left this star hidden, so it is shown again by hand; otherwise the second
    // play could hide it unnoticed.
    manager().show("starmini2");
    call("Pushplaybtn");
    EXPECT_TRUE(active("getlastphoto"));
    EXPECT_TRUE(active("starmini2")) << "the second prize leaves the star alone";
    // This sets only an upper limit for the second claw, five seconds, without pinning the exact
    // frame.
    w.frames(300);
    EXPECT_FALSE(active("clawAnim2"));
}

TEST_F(EmbroideryTest, TapStarAndDrawerFollowTheirGates) {
    start();
    listenCues();
    // Opening is gated and refuses without a sound, while closing sounds even though the drawer
    // was never opened.
    call("Pushopendr2");
    EXPECT_FALSE(active("madrawer2b"));
    EXPECT_TRUE(heard.empty());
    call("Pushclosedr2");
    EXPECT_EQ(heard, std::vector<std::string>{"Slide"});
    hold("tap_item");
    call("Pushsettap");
    EXPECT_TRUE(active("tapwall"));
    EXPECT_TRUE(onDisk(Gotsettap));
    hold("star_item");
    call("Pushsetstar");
    EXPECT_TRUE(active("staron"));
    EXPECT_TRUE(active("ministarwall"));
    EXPECT_TRUE(onDisk(Gotsetstar));
}

TEST_F(EmbroideryTest, TheTapOpensTheFishOnTheCoinOnlyUntilTheCoinIsTaken) {
    start();
    w.obj("Roomfuguta").setActive(true);  // its clip runs only while it is seen
    w.obj("tapwall").setActive(true);
    call("Pushtapwall");
    w.frames(60);
    ASSERT_TRUE(active("getcoin"));
    call("Pushgetcoin");
    ASSERT_TRUE(onDisk(Gotcoin));
    call("Pushtapwall");
    // The same wait as for the first coin, so a second one would have had time to appear before
    // its absence is checked.
    w.frames(60);
    EXPECT_FALSE(active("getcoin")) << "turning the tap again brings a second coin";
}

// The coin dropped into the machine without power comes back half a second later; a game killed in
// that half second comes back with the coin to take, not kept in the slot for good. With power, a coin
// in the slot stays there.
TEST_F(EmbroideryTest, ACoinDroppingWithoutPowerWhenTheGameEndsComesBackOnContinue) {
    start();
    hold("coin_item");
    call("Pushsetcoin");
    w.frames(1);  // the drop is saved
    ASSERT_FALSE(active("getcoin2"));
    // Starting again without ending the running game loads what the frame above saved, with the
    // half second still unfinished.
    start();  // killed: no closing save
    // Either place will do, as the player can go on from both: the coin waiting at the slot or
    // already back in the bar.
    EXPECT_TRUE(active("getcoin2") || active("coin_item")) << "the coin is lost for good";
    EXPECT_FALSE(active("insertAnim"));

    w.engine().store().setFlag(Gotelelock);
    // The coin is taken back from the slot first, so that the second half repeats the drop with
    // power as the only difference.
    call("Pushgetcoin2");
    hold("coin_item");
    call("Pushsetcoin");
    w.frames(1);
    start();
    // With power set, a coin in the slot is a finished state, so the restart must keep it there
    // and not hand it back.
    EXPECT_TRUE(active("insertAnim")) << "with power the coin stays in to play";
    EXPECT_FALSE(active("getcoin2"));
}
