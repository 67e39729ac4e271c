#include <gtest/gtest.h>

#include "test_world.hpp"

using testing_support::TestWorld;

namespace {

std::vector<std::string> gEvents;

class Recorder : public engine::Behaviour {
public:
    static void describe(engine::ClassBuilder<Recorder>&) {}
    void start() override { gEvents.push_back(object().name() + " start"); }
    void update() override {
        if (!updated_) gEvents.push_back(object().name() + " first update");
        updated_ = true;
    }
    void onEnable() override { gEvents.push_back(object().name() + " enable"); }
    void onDisable() override { gEvents.push_back(object().name() + " disable"); }

private:
    bool updated_ = false;
};

const char* kTree = R"({"objects": [
  {"name": "Room", "children": [
    {"name": "Shelf", "rect": [10, 10, 100, 100], "behaviours": [{"class": "Recorder"}],
     "children": [{"name": "Book", "rect": [5, 5, 10, 10], "active": false, "behaviours": [{"class": "Recorder"}]}]}]}
]})";

}  // namespace

TEST(SceneTree, ShownInHierarchyNeedsEveryAncestor) {
    TestWorld w;
    w.registry.add<Recorder>("Recorder");
    w.writeScene("T", kTree);
    w.start("T");
    auto& room = w.obj("Room");
    auto& book = w.obj("Book");
    book.setActive(true);
    EXPECT_TRUE(book.activeInHierarchy());
    room.setActive(false);
    EXPECT_FALSE(book.activeInHierarchy());
    EXPECT_TRUE(book.activeSelf()) << "hiding a parent must not touch the child's own flag";
    room.setActive(true);
    EXPECT_TRUE(book.activeInHierarchy());
    EXPECT_EQ(book.canvasRect(), (engine::Rect{15, 15, 10, 10}));
}

TEST(SceneTree, LifecycleFollowsShownState) {
    gEvents.clear();
    TestWorld w;
    w.registry.add<Recorder>("Recorder");
    w.writeScene("T", kTree);
    w.start("T");
    EXPECT_EQ(gEvents, std::vector<std::string>({"Shelf enable"}));
    w.frames(2);
    EXPECT_EQ(gEvents, std::vector<std::string>({"Shelf enable", "Shelf start", "Shelf first update"}))
        << "a hidden object must not start";
    gEvents.clear();
    w.obj("Book").setActive(true);
    w.obj("Shelf").setActive(false);
    w.obj("Shelf").setActive(true);
    w.frames(1);
    EXPECT_EQ(gEvents, std::vector<std::string>({"Book enable", "Shelf disable", "Book disable", "Shelf enable", "Book enable",
                                                 "Book start", "Book first update"}));
}

TEST(SceneTree, SceneSwitchWaitsForTheEndOfTheFrame) {
    TestWorld w;
    w.registry.add<Recorder>("Recorder");
    w.writeScene("T", kTree);
    w.writeScene("Other", R"({"objects": [{"name": "Elsewhere"}]})");
    w.start("T");
    w.engine().loadScene("Other");
    EXPECT_EQ(w.scene().name(), "T");
    w.frames(1);
    EXPECT_EQ(w.scene().name(), "Other");
}
