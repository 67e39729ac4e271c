#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/scene/registry.hpp"
#include "fixture_behaviours.hpp"
#include "test_world.hpp"

using testing_support::TestWorld;

namespace {

const char* kScene = R"({"objects": [
  {"name": "Goal", "rect": [500, 900, 100, 100], "tag": "Goal", "collider": {"trigger": true}},
  {"name": "Other", "rect": [500, 900, 100, 100], "tag": "Rock", "collider": {"trigger": true}},
  {"name": "Piece", "rect": [100, 100, 80, 80], "collider": {"shape": "circle", "trigger": true},
   "behaviours": [{"class": "Sensor"}]}]})";

// Logs each leave with both names.
class LeaveLog : public engine::Behaviour {
public:
    static void describe(engine::ClassBuilder<LeaveLog>&) {}
    void onTriggerExit(engine::SceneObject& other) override { engine::Log::info(object().name() + " left " + other.name()); }
};

// The goal in the middle of the tree, a nested area and areas on both sides: every one overlaps the goal.
const char* kCrowd = R"({"objects": [
  {"name": "A", "rect": [500, 900, 100, 100], "collider": {"trigger": true}, "behaviours": [{"class": "LeaveLog"}]},
  {"name": "B", "rect": [500, 900, 100, 100], "collider": {"trigger": true}, "behaviours": [{"class": "LeaveLog"}],
   "children": [{"name": "B1", "rect": [0, 0, 100, 100], "collider": {"trigger": true}, "behaviours": [{"class": "LeaveLog"}]}]},
  {"name": "Goal", "rect": [500, 900, 100, 100], "collider": {"trigger": true}},
  {"name": "C", "rect": [500, 900, 100, 100], "collider": {"trigger": true}, "behaviours": [{"class": "LeaveLog"}]},
  {"name": "D", "rect": [500, 900, 100, 100], "collider": {"trigger": true}, "behaviours": [{"class": "LeaveLog"}]},
  {"name": "E", "rect": [500, 900, 100, 100], "collider": {"trigger": true}, "behaviours": [{"class": "LeaveLog"}]}]})";

}  // namespace

TEST(Physics, LeavesComeInTreeOrderOnEveryLaunch) {
    TestWorld w;
    w.registry.add<LeaveLog>("LeaveLog");
    w.writeScene("T", kCrowd);
    // Each pair once, ordered by its first area in the tree, then its second; the receiving
    // side of a pair hears first. Launched again, the objects sit at other addresses.
    const std::vector<std::string> tree = {"A", "B", "B1", "Goal", "C", "D", "E"};
    std::vector<std::string> expected;
    for (size_t i = 0; i < tree.size(); ++i)
        for (size_t j = i + 1; j < tree.size(); ++j) {
            if (tree[i] != "Goal") expected.push_back(tree[i] + " left " + tree[j]);
            if (tree[j] != "Goal") expected.push_back(tree[j] + " left " + tree[i]);
        }
    for (int launch = 0; launch < 3; ++launch) {
        w.start("T");
        w.frames(1);
        engine::LogCapture log;
        // Everything leaves at once: every area moves away from every other.
        float x = -4;
        for (const char* name : {"A", "B", "Goal", "C", "D", "E"}) {
            w.obj(name).setWorldPosition({x, 0, 0});
            x += 1.5F;
        }
        w.obj("B1").rect.y = 400;
        w.frames(1);
        EXPECT_EQ(log.texts(), expected) << "launch " << launch;
    }
}

TEST(Physics, TriggerStayAndExitFollowOverlapAndShownState) {
    TestWorld w;
    fixture::registerFixture(w.registry);
    w.writeScene("T", kScene);
    w.start("T");
    engine::LogCapture log;
    auto& piece = w.obj("Piece");
    w.frames(1);
    EXPECT_TRUE(log.texts().empty());
    piece.setWorldPosition(w.obj("Goal").worldPosition());
    w.frames(1);
    EXPECT_EQ(log.texts(), std::vector<std::string>{"sensor on"});
    w.obj("Goal").setActive(false);
    w.frames(1);
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"sensor on", "sensor off"})) << "a hidden area leaves";
}

TEST(Physics, CircleQueryReturnsAreasInTreeOrder) {
    TestWorld w;
    fixture::registerFixture(w.registry);
    w.writeScene("T", kScene);
    w.start("T");
    const engine::Vec3 at = w.obj("Goal").worldPosition();
    auto hits = w.scene().physics.overlapCircle(w.scene(), {at.x, at.y}, 0.1F);
    ASSERT_EQ(hits.size(), 2U);
    EXPECT_EQ(hits[0]->name(), "Goal");
    EXPECT_EQ(hits[1]->name(), "Other");
    // 0.1 world units reach past the box edge by a little, not far.
    const float ppu = w.scene().camera.pixelsPerUnit();
    EXPECT_EQ(w.scene().physics.overlapCircle(w.scene(), {at.x + (50 + 0.09F * ppu) / ppu, at.y}, 0.1F).size(), 2U);
    EXPECT_TRUE(w.scene().physics.overlapCircle(w.scene(), {at.x + (50 + 0.11F * ppu) / ppu, at.y}, 0.1F).empty());
}

TEST(Physics, WorldPositionKeepsDepthAndMapsThroughTheCamera) {
    TestWorld w;
    fixture::registerFixture(w.registry);
    w.writeScene("T", kScene);
    w.start("T");
    auto& piece = w.obj("Piece");
    piece.setWorldPosition({1.5F, -2.0F, 3.0F});
    const auto p = piece.worldPosition();
    EXPECT_NEAR(p.x, 1.5F, 1e-4F);
    EXPECT_NEAR(p.y, -2.0F, 1e-4F);
    EXPECT_FLOAT_EQ(p.z, 3.0F);
    // The world origin is the canvas centre.
    piece.setWorldPosition({0, 0, 0});
    EXPECT_EQ(piece.canvasRect().centre(), (engine::Vec2{540, 960}));
}
