#include <gtest/gtest.h>

#include "engine/store/progress_store.hpp"
#include "test_world.hpp"

using testing_support::TestWorld;

TEST(Animation, ClipDrivesNumbersAndChildShownFlags) {
    TestWorld w;
    w.writeScene("T", R"({"objects": [
      {"name": "Crab", "fill": "#ff0000", "clips": [
        {"name": "reveal", "length": 1, "tracks": [
          {"property": "alpha", "keys": [[0, 0], [1, 1]]},
          {"target": "Claw", "property": "shown", "keys": [[0, false], [0.5, true]]}]},
        {"name": "spin", "length": 1, "loop": true, "tracks": [{"property": "rotation", "keys": [[0, 0], [1, 360]]}]}],
       "children": [{"name": "Claw", "active": false}]}]})");
    w.start("T");
    auto& crab = w.obj("Crab");
    ASSERT_TRUE(crab.animator.play("reveal"));
    EXPECT_FALSE(crab.animator.play("nothing"));
    // At sixty frames a second this is about 0.27 s, so alpha is near 0.25 and Claw's key at 0.5 s
    // is still ahead.
    w.frames(16);
    EXPECT_NEAR(crab.image->color.a, 0.25F, 0.02F);
    EXPECT_FALSE(w.obj("Claw").activeSelf());
    w.frames(16);
    EXPECT_TRUE(w.obj("Claw").activeSelf()) << "shown flag tracks switch children";
    EXPECT_TRUE(crab.animator.isPlaying("reveal"));
    w.frames(40);
    EXPECT_FALSE(crab.animator.isPlaying("reveal")) << "a clip that does not loop ends";
    EXPECT_FLOAT_EQ(crab.image->color.a, 1.0F) << "and holds its last frame";

    crab.animator.play("spin");
    // Two seconds at that rate, twice the clip's length, so only a looping clip can still be
    // playing.
    w.frames(120);
    EXPECT_TRUE(crab.animator.isPlaying("spin"));
    crab.animator.stop("spin");
    EXPECT_FALSE(crab.animator.isPlaying("spin"));
}

// A step saved while its reveal plays keeps what the reveal leads to: a game closed or killed before
// the clip's end comes back with the revealed object shown, not lost for good.
TEST(Animation, ASaveTakenMidRevealKeepsWhatTheRevealShows) {
    TestWorld w;
    w.writeScene("T", R"({"objects": [
      {"name": "Cabinet", "clips": [
        {"name": "open", "length": 1, "tracks": [
          {"target": "Prize", "property": "shown", "keys": [[0, false], [0.8, true]]},
          {"target": "Dust", "property": "shown", "keys": [[0, true], [0.5, false]]}]},
        {"name": "twinkle", "length": 1, "loop": true, "tracks": [
          {"target": "Star", "property": "shown", "keys": [[0, true], [0.5, false]]}]}],
       "children": [{"name": "Prize", "active": false, "saved": true}, {"name": "Dust", "saved": true},
                    {"name": "Star", "saved": true}]}]})");
    w.start("T");
    w.obj("Cabinet").animator.play("open");
    w.obj("Cabinet").animator.play("twinkle");
    w.frames(40);  // past the dust's key, before the prize's
    ASSERT_FALSE(w.obj("Prize").activeSelf());
    w.engine().setFlagWithSnapshot("opened");
    const engine::ProgressStore onDisk(w.save);
    const auto& shot = onDisk.snapshot();
    EXPECT_TRUE(shot.at("Prize")) << "saved as the reveal will leave it";
    EXPECT_FALSE(shot.at("Dust"));
    EXPECT_FALSE(shot.at("Star")) << "a looping clip never ends: saved as it is";
    w.start("T");
    w.frames(1);
    EXPECT_TRUE(w.obj("Prize").activeSelf());
}

// A saved game brings back what a reveal showed, and the reveal's look with it: only the shown flags
// are saved, so a prize that faded in would come back shown but unseen. One taken since (its target
// back as the clip starts) stays as it is.
TEST(Animation, AContinuedGameShowsARevealDoneAsItEnded) {
    TestWorld w;
    w.writeScene("T", R"({"objects": [
      {"name": "Prize", "fill": "#ff000000", "saved": true, "clips": [
        {"name": "fadein", "length": 1, "tracks": [
          {"property": "alpha", "keys": [[0, 0], [1, 1]]},
          {"target": "Take", "property": "shown", "keys": [[0, false], [1, true]]}]}],
       "children": [{"name": "Take", "active": false, "saved": true}]}]})");
    w.start("T");
    w.obj("Prize").animator.play("fadein");
    w.frames(70);
    w.engine().saveSnapshot();
    w.start("T");
    w.frames(1);
    EXPECT_TRUE(w.obj("Take").activeSelf());
    EXPECT_FLOAT_EQ(w.obj("Prize").image->color.a, 1.0F) << "seen as it was left";
    w.obj("Take").setActive(false);  // taken
    w.engine().saveSnapshot();
    w.start("T");
    w.frames(1);
    EXPECT_FLOAT_EQ(w.obj("Prize").image->color.a, 0.0F) << "a fresh start and one taken since look as they begin";
}
