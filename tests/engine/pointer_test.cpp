/*
 * Sends presses, moves and releases through a running scene and checks which object answers. The
 * fixture loads the same small scene for each of its tests and runs one frame before the input
 * starts. Outcomes are read from a click counter, an object's state or position, or the log. The
 * last test needs no scene: it checks how the canvas is fitted into a window.
 */
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "fixture_behaviours.hpp"
#include "test_world.hpp"

using testing_support::TestWorld;

namespace {

int gClicks = 0;
class Clicker : public engine::Behaviour {
public:
    static void describe(engine::ClassBuilder<Clicker>& c) {
        // The two handlers add different amounts, so the total tells them apart: 201 is one Hit
        // and two Other.
        c.handler("Hit", [](Clicker&) { ++gClicks; });
        c.handler("Other", [](Clicker&) { gClicks += 100; });
    }
};

const char* kScene = R"({"objects": [
  {"name": "Ctl", "rect": [0, 0, 1, 1], "behaviours": [{"class": "Clicker"}]},
  {"name": "Piece", "rect": [100, 1000, 100, 100], "collider": {}, "behaviours": [{"class": "Dragger"}]},
  {"name": "Under", "rect": [100, 100, 300, 300], "button": {"onClick": ["Clicker.Other"]}},
  {"name": "Over", "rect": [200, 200, 300, 300], "button": {"onClick": ["Clicker.Hit"]},
   "children": [{"name": "Label", "text": "press me"}]},
  {"name": "Panel", "rect": [0, 950, 1080, 60], "fill": "#000000"},
  {"name": "Grouped1", "rect": [600, 600, 100, 100], "toggle": {"group": "bar"}},
  {"name": "Grouped2", "rect": [800, 600, 100, 100], "toggle": {"group": "bar", "isOn": true}}]})";

struct PointerTest : ::testing::Test {
    void SetUp() override {
        // The counter is global and outlives the fixture, so a count left by an earlier test must
        // go.
        gClicks = 0;
        fixture::registerFixture(w.registry);
        w.registry.add<Clicker>("Clicker");
        w.writeScene("T", kScene);
        w.start("T");
        w.frames(1);
    }
    TestWorld w;
};

}  // namespace

TEST_F(PointerTest, TopmostControlTakesThePressAndTextDoesNotBlock) {
    // Over (200 to 500) and Under (100 to 400) both hold 350, and the later one in the scene wins;
    // 150 lies in Under alone.
    w.tapAt({350, 350});
    EXPECT_EQ(gClicks, 1);
    w.tapAt({150, 150});
    EXPECT_EQ(gClicks, 101);
    w.obj("Over").setActive(false);
    w.tapAt({350, 350});
    EXPECT_EQ(gClicks, 201) << "a hidden control takes nothing";
}

TEST_F(PointerTest, ClickNeedsReleaseOverTheSameControlAndInteractable) {
    const auto s = [&](engine::Vec2 c) { return w.engine().view().canvasToScreen(c); };
    w.frames(1, {{engine::InputEvent::Kind::PointerDown, s({350, 350}), 0}});
    w.frames(1, {{engine::InputEvent::Kind::PointerUp, s({900, 1500}), 0}});
    EXPECT_EQ(gClicks, 0);
    w.obj("Over").button->interactable = false;
    w.tapAt({350, 350});
    EXPECT_EQ(gClicks, 0) << "a control that is not pressable still blocks but does not click";
}

TEST_F(PointerTest, PicturesBlockPiecesBeneathAndPiecesFollowTheDrag) {
    // The piece spans y 1000 to 1100 and the panel 950 to 1010, so 1005 lies in both and 1060 in
    // the piece alone.
    auto& piece = w.obj("Piece");
    const auto s = [&](engine::Vec2 c) { return w.engine().view().canvasToScreen(c); };
    // The panel covers the piece's top edge: a press there goes to the panel.
    w.frames(1, {{engine::InputEvent::Kind::PointerDown, s({150, 1005}), 0}});
    w.frames(1, {{engine::InputEvent::Kind::PointerMove, s({400, 1400}), 0}});
    w.frames(1, {{engine::InputEvent::Kind::PointerUp, s({400, 1400}), 0}});
    EXPECT_EQ(piece.canvasRect().centre(), (engine::Vec2{150, 1050}));
    engine::LogCapture log;
    w.frames(1, {{engine::InputEvent::Kind::PointerDown, s({150, 1060}), 0}});
    w.frames(1, {{engine::InputEvent::Kind::PointerMove, s({400, 1400}), 0}});
    // The press was at x 150, the piece's centre, so the centre lands on 400 whether or not the
    // grip's offset is kept.
    EXPECT_NEAR(piece.canvasRect().centre().x, 400, 0.01);
    w.frames(1, {{engine::InputEvent::Kind::PointerUp, s({400, 1400}), 0}});
    EXPECT_EQ(log.texts(), std::vector<std::string>{"dropped"});
    EXPECT_EQ(piece.canvasRect().centre(), (engine::Vec2{150, 1050})) << "no goal there: back to the start";
}

TEST_F(PointerTest, GroupedTogglesTurnEachOtherOff) {
    w.tapAt({650, 650});
    EXPECT_TRUE(w.obj("Grouped1").toggle->isOn);
    EXPECT_FALSE(w.obj("Grouped2").toggle->isOn);
    w.tapAt({650, 650});
    EXPECT_TRUE(w.obj("Grouped1").toggle->isOn) << "the one that is on stays on";
}

TEST(ViewTransform, LetterboxesTheCanvasIntoAnyWindow) {
    // The height is the tighter side: 1080/1920 = 0.5625 against 1920/1080 for the width. The
    // canvas is then 607.5 wide, which leaves room at the sides and none above.
    const auto wide = engine::ViewTransform::fit(1920, 1080);
    EXPECT_FLOAT_EQ(wide.scale, 1080.0F / 1920.0F);
    EXPECT_FLOAT_EQ(wide.offset.y, 0);
    EXPECT_GT(wide.offset.x, 0);
    const engine::Vec2 back = wide.screenToCanvas(wide.canvasToScreen({123, 456}));
    EXPECT_NEAR(back.x, 123, 1e-3);
    EXPECT_NEAR(back.y, 456, 1e-3);
}
