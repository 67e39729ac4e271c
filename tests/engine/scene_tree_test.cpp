/*
 * Runs small scenes frame by frame and checks when objects count as shown, which hooks their
 * behaviours hear and in what order, and when a scene switch takes effect. Two test behaviours
 * write each hook they get into a global list, which the tests compare with the expected sequence.
 * Starting a scene already fires the enable hooks, while start and update come only with frames. A
 * list must be cleared before the part of a test it is meant to record.
 */
#include <gtest/gtest.h>

#include "test_world.hpp"

using testing_support::TestWorld;

namespace {

// Global because the scene creates the behaviours itself and a test cannot hand them a list.
// Entries outlive a test: others that use Recorder add to it too, so a test that reads it clears
// it first.
std::vector<std::string> gEvents;

class Recorder : public engine::Behaviour {
public:
    static void describe(engine::ClassBuilder<Recorder>&) {}
    void start() override { gEvents.push_back(object().name() + " start"); }
    // Logs only the first update, so the expected list does not depend on how many frames a test
    // runs.
    void update() override {
        if (!updated_) gEvents.push_back(object().name() + " first update");
        updated_ = true;
    }
    void onEnable() override { gEvents.push_back(object().name() + " enable"); }
    void onDisable() override { gEvents.push_back(object().name() + " disable"); }

private:
    bool updated_ = false;
};

// Book is off by its own flag while its parents are on, so it starts hidden. Room has no rect and
// fills its parent, which leaves Book at 10 + 5 = 15 on both axes of the canvas.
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

// The shown-in-hierarchy state is kept, not walked: every change above an object, in any
// order, and an object added under a hidden one must still be seen.
TEST(SceneTree, ShownInHierarchyFollowsEveryChangeAbove) {
    TestWorld w;
    w.registry.add<Recorder>("Recorder");
    w.writeScene("T", kTree);
    w.start("T");
    auto& room = w.obj("Room");
    auto& shelf = w.obj("Shelf");
    auto& book = w.obj("Book");
    book.setActive(true);
    struct Step {
        engine::SceneObject* object;
        bool shown;
        bool bookShown;
    };
    // The flags are changed in overlapping order. After the first two steps room and shelf are
    // both off, so turning room on again must not show the book; it appears only when shelf
    // follows. Later the book is turned on while room is off, and shows only once room is back.
    const Step steps[] = {
        {&room, false, false}, {&shelf, false, false}, {&room, true, false},
        {&shelf, true, true},  {&book, false, false},  {&room, false, false},
        {&book, true, false},  {&room, true, true},
    };
    for (const auto& s : steps) {
        s.object->setActive(s.shown);
        EXPECT_EQ(book.activeInHierarchy(), s.bookShown) << s.object->name() << " set to " << s.shown;
        EXPECT_EQ(shelf.activeInHierarchy(), room.activeSelf() && shelf.activeSelf());
    }
    shelf.setActive(false);
    // The new object's own flag is on, so only the hidden shelf above can make it hidden. This
    // catches a kept state that is not worked out when a child is added.
    auto& page = book.addChild(std::make_unique<engine::SceneObject>("Page", book.scene()));
    EXPECT_FALSE(page.activeInHierarchy()) << "added under a hidden shelf";
    shelf.setActive(true);
    EXPECT_TRUE(page.activeInHierarchy());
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
    // Nothing runs between these three calls, so the hooks must fire inside setActive itself.
    // Hiding and showing both go from parent to child. Book is enabled twice before its first
    // frame, yet starts once, and Shelf does not start again.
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
    // Only notes the request. The old scene must stay alive until the frame is over, because a
    // behaviour may ask for the switch from within its own update.
    w.engine().loadScene("Other");
    EXPECT_EQ(w.scene().name(), "T");
    w.frames(1);
    EXPECT_EQ(w.scene().name(), "Other");
}

// A browser has the title's files first; the next scene's come while the title plays.
TEST(SceneTree, SceneSwitchWaitsWhileItsFilesAreOnTheirWay) {
    TestWorld w;
    w.writeScene("T", R"({"objects": [{"name": "Here"}]})");
    w.writeScene("Other", R"({"objects": [{"name": "Elsewhere"}]})");
    bool arriving = true;
    std::vector<std::string> asked;
    // Returning true means the files are still on their way. The name is recorded to show how
    // often, and for which scene, the engine asks.
    w.sceneArriving = [&](const std::string& scene) {
        asked.push_back(scene);
        return arriving;
    };
    w.start("T");
    w.engine().loadScene("Other");
    w.frames(3);
    EXPECT_EQ(w.scene().name(), "T") << "the title plays on";
    // Exactly three, one for each frame: neither starting T nor the call to loadScene asks by
    // itself.
    EXPECT_EQ(asked, std::vector<std::string>(3, "Other"));
    arriving = false;
    w.frames(1);
    EXPECT_EQ(w.scene().name(), "Other") << "in the first frame after they are in";
    asked.clear();
    w.frames(2);
    EXPECT_TRUE(asked.empty()) << "asked only while a switch waits";
}

namespace {

std::vector<std::string> gOrder;

// Logs its hooks and updates; may hide another object from a hook or an update.
class Step : public engine::Behaviour {
public:
    static void describe(engine::ClassBuilder<Step>&) {}
    void update() override {
        gOrder.push_back(object().name() + " update");
        if (hideOnUpdate) hideOnUpdate->setActive(false);
    }
    void onEnable() override {
        gOrder.push_back(object().name() + " enable");
        if (hideOnEnable) hideOnEnable->setActive(false);
    }
    void onDisable() override { gOrder.push_back(object().name() + " disable"); }

    // Set by a test after the scene has started; null means hide nothing. The hiding happens after
    // the behaviour's own entry is logged, so what it causes comes later in the list.
    engine::SceneObject* hideOnEnable = nullptr;
    engine::SceneObject* hideOnUpdate = nullptr;
};

const char* kRow = R"({"objects": [{"name": "Room", "children": [
  {"name": "Shelf", "behaviours": [{"class": "Step"}]},
  {"name": "Lamp", "behaviours": [{"class": "Step"}]},
  {"name": "Rug", "behaviours": [{"class": "Step"}]}]}]})";

}  // namespace

TEST(SceneTree, HooksAndUpdatesGoInTreeOrderDecidedAtEachTurn) {
    TestWorld w;
    w.registry.add<Step>("Step");
    w.writeScene("T", kRow);
    w.start("T");
    w.frames(1);
    auto& room = w.obj("Room");
    auto& rug = w.obj("Rug");
    Step& lamp = *w.obj("Lamp").behaviour<Step>();
    using V = std::vector<std::string>;

    gOrder.clear();
    room.setActive(false);
    room.setActive(true);
    EXPECT_EQ(gOrder, (V{"Shelf disable", "Lamp disable", "Rug disable", "Shelf enable", "Lamp enable", "Rug enable"}))
        << "siblings in file order";

    // Hiding the room first disables all three, so showing it again has to enable each in turn.
    // Lamp switches the rug off before that turn comes, and since the rug was already disabled it
    // gets no disable either.
    room.setActive(false);
    lamp.hideOnEnable = &rug;
    gOrder.clear();
    room.setActive(true);
    EXPECT_EQ(gOrder, (V{"Shelf enable", "Lamp enable"})) << "the rug is hidden before its turn: it never hears it was shown";
    EXPECT_FALSE(rug.behaviour<Step>()->enabledState);

    lamp.hideOnEnable = nullptr;
    // The room is shown now, so this enables the rug at once. The list is cleared afterwards to
    // keep that entry out.
    rug.setActive(true);
    lamp.hideOnUpdate = &rug;
    gOrder.clear();
    w.frames(1);
    // The rug's disable is logged during the lamp's update, not at the end of the frame, and no
    // rug update follows it.
    EXPECT_EQ(gOrder, (V{"Shelf update", "Lamp update", "Rug disable"})) << "hidden by an earlier update: skipped this frame";
}
