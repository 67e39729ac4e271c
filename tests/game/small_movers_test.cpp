/*
 * Runs small movement behaviours in a tiny scene and checks where things end up. The fixture
 * registers the game's behaviours, starts scene T and runs one frame before each test body. The
 * tests then move objects or send finger events, run another frame and read back line points,
 * positions or velocity.
 */
#include <gtest/gtest.h>

#include "game/register_game.hpp"
#include "test_world.hpp"

using engine::InputEvent;
using testing_support::TestWorld;

namespace {

struct SmallMoversTest : ::testing::Test {
    SmallMoversTest() {
        game::registerGame(w.registry);
        w.writeScene("T", R"({"objects": [
          {"name": "Far", "rect": [100, 100, 10, 10]},
          {"name": "Line", "rect": [500, 500, 10, 10], "line": {"width": 6},
           "behaviours": [{"class": "LineDrawer", "fields": {"objectA": "Far", "lineColor": "#00ff00"}}]},
          {"name": "Loose", "rect": [500, 500, 10, 10], "line": {}, "behaviours": [{"class": "LineDrawer2"}]},
          {"name": "Puck", "rect": [490, 910, 100, 100], "body": {}, "behaviours": [{"class": "Objectmove"}]},
          {"name": "Kept", "rect": [0, 0, 10, 10], "behaviours": [{"class": "Stayinside"}]}]})");
        w.start("T");
        w.frames(1);
    }
    TestWorld w;
};

}  // namespace

TEST_F(SmallMoversTest, LineFollowsBothEndsInTheColourItStartedWith) {
    auto& line = *w.obj("Line").line;
    EXPECT_EQ(line.color, (engine::Color{0, 1, 0, 1}));
    ASSERT_EQ(line.points.size(), 2U);
    w.obj("Far").setWorldPosition({1, 2, 0});
    w.obj("Far").setActive(false);  // a hidden far end still counts
    w.frames(1);
    EXPECT_NEAR(line.points[0].x, 1, 1e-4);
    EXPECT_NEAR(line.points[0].y, 2, 1e-4);
    EXPECT_EQ(line.points[1], w.obj("Line").worldPosition());
    EXPECT_TRUE(w.obj("Loose").line->points.empty()) << "no far end: no line";
}

TEST_F(SmallMoversTest, PuckKeepsTheFingersOffsetAndStopsWhenItLifts) {
    auto& puck = w.obj("Puck");
    const engine::Vec3 start = puck.worldPosition();
    const auto s = [&](engine::Vec2 c) { return w.engine().view().canvasToScreen(c); };
    const float ppu = w.scene().camera.pixelsPerUnit();
    // Finger 1 lands well outside the puck, whose rect spans 490 to 590 by 910 to 1010, so a jump
    // to the finger would show.
    w.frames(1, {{InputEvent::Kind::FingerDown, s({900, 1500}), 1}, {InputEvent::Kind::FingerDown, s({100, 100}), 2}});
    // A world unit is ppu canvas pixels, so finger 1 slides exactly one unit right; finger 2 moves
    // too and must not count.
    w.frames(1, {{InputEvent::Kind::FingerMove, s({900 + ppu, 1500}), 1}, {InputEvent::Kind::FingerMove, s({300, 300}), 2}});
    EXPECT_NEAR(puck.worldPosition().x, start.x + 1, 1e-3) << "moves with the first finger, no jump to it";
    EXPECT_NEAR(puck.worldPosition().y, start.y, 1e-3);
    // Gives the check after the lift a speed other than zero to start from.
    puck.body->velocity = {3, 0};
    w.frames(1, {{InputEvent::Kind::FingerUp, s({900 + ppu, 1500}), 1}});
    EXPECT_EQ(puck.body->velocity, (engine::Vec2{0, 0}));
}

TEST_F(SmallMoversTest, KeeperHoldsItsObjectInsideTheBox) {
    struct Case {
        engine::Vec3 at, kept;
    };
    // The expected limits are -2 to 2 in x and -2 to 4 in y, so (3, 5) comes back to (2, 4); z
    // returns to 0 even when x and y already fit.
    const Case cases[] = {{{3, 5, 1}, {2, 4, 0}}, {{-3, -3, 0}, {-2, -2, 0}}, {{0, 0, 5}, {0, 0, 0}}};
    for (const auto& c : cases) {
        w.obj("Kept").setWorldPosition(c.at);
        w.frames(1);
        const auto p = w.obj("Kept").worldPosition();
        EXPECT_NEAR(p.x, c.kept.x, 1e-4);
        EXPECT_NEAR(p.y, c.kept.y, 1e-4);
        EXPECT_EQ(p.z, c.kept.z);
    }
}
