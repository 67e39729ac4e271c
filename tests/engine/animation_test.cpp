/*
 * Plays two clips on one object and checks what they do to it over time. The first runs once,
 * driving the object's own alpha and a child's shown flag, and then holds its end; the second
 * loops until it is stopped.
 */
#include <gtest/gtest.h>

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
