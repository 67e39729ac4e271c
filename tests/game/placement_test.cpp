/*
 * Plays the placement puzzles with pointer events: a press, moves and a release go through the
 * engine frame by frame, and the tests then compare world positions, saved flags, log lines and
 * sounds. Whether a piece is held and which pieces are home are static members shared by a whole
 * puzzle, so they outlive a scene and can be set by hand. Completion shows up in the frames after
 * a drop, which is why frames are run before it is checked.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/log.hpp"
#include "game/pieces/crayons.hpp"
#include "game/pieces/draggable.hpp"
#include "game/pieces/placement_puzzles.hpp"
#include "game/progress/flags.hpp"
#include "game_world.hpp"

using engine::InputEvent;

namespace {

// The perfume cabinet opened onto its six bottles, pointer input as a player's.
struct PlacementTest : ::testing::Test, GameWorld {
    // The flag is saved before start() so that the scene loads with it. The relaunch test also
    // calls this directly, as a second launch in the same process.
    void SetUp() override {
        preset({game::flags::Gotperflock});
        start();
        call("Pushhowto");
        call("Pushtoperf");
        call("Pushperfdoor1");
        w.frames(2);
    }
    engine::Vec2 centre(const char* name) { return w.obj(name).canvasRect().centre(); }
    // Takes canvas points and sends screen points, one event to a frame. A drag from x 100 to x
    // 400 moves through 150, 200 and so on to 400, so the release comes where the last move ended.
    // With release false the piece stays held when this returns.
    void drag(engine::Vec2 from, engine::Vec2 to, bool release = true) {
        const auto s = [&](engine::Vec2 c) { return w.engine().view().canvasToScreen(c); };
        w.frames(1, {{InputEvent::Kind::PointerDown, s(from), 0}});
        for (int i = 1; i <= 6; ++i)
            w.frames(1, {{InputEvent::Kind::PointerMove, s({from.x + (to.x - from.x) * i / 6, from.y + (to.y - from.y) * i / 6}), 0}});
        if (release) w.frames(1, {{InputEvent::Kind::PointerUp, s(to), 0}});
    }
    /// The piece's class-wide sensor flag, by the tag it belongs on.
    static std::vector<std::string> perfumePieces() {
        return {"perfBird", "perfDaisy", "perfMartini", "perfPalm", "perfRose", "perfStar"};
    }
};

}  // namespace

TEST_F(PlacementTest, DropSwapsWithThePieceBeneathOrGoesBack) {
    const auto bird = w.obj("perfBird").worldPosition();
    const auto daisy = w.obj("perfDaisy").worldPosition();
    drag(centre("perfBird"), centre("perfDaisy"));
    EXPECT_EQ(w.obj("perfBird").worldPosition(), daisy) << "takes the other's place, depth too";
    EXPECT_EQ(w.obj("perfDaisy").worldPosition(), bird) << "the other takes the start position";

    // Read after the first swap, and compared without tolerance, so a piece that came back only
    // nearly to its start would fail.
    const auto before = w.obj("perfRose").worldPosition();
    drag(centre("perfRose"), {540, 250});
    EXPECT_EQ(w.obj("perfRose").worldPosition(), before) << "dropped on no piece: back exactly";
}

TEST_F(PlacementTest, PiecesOfTheOtherPuzzleNeverSwap) {
    call("Pushelelock");  // the switches, shown at the same time
    auto& sw = w.obj("sw1");
    const auto mine = w.obj("perfBird").worldPosition();
    const auto theirs = sw.worldPosition();
    // Keeps the switch's own depth and shifts it 0.6 world units from the bottle, so the drop has
    // a real distance to cover.
    sw.setWorldPosition({mine.x + 0.6F, mine.y, theirs.z});  // a switch lying right there
    w.frames(1);
    drag(centre("perfBird"), sw.canvasRect().centre());
    EXPECT_EQ(w.obj("perfBird").worldPosition(), mine);
    // Had the two swapped, the switch would now stand at the bottle's start.
    EXPECT_NE(sw.worldPosition(), mine);
}

TEST_F(PlacementTest, CompletesOnlyWhenEveryPieceIsHomeAndNoneIsDragged) {
    engine::LogCapture log;
    // Bring every bottle to its own outline by swaps, holding the last one.
    const std::vector<std::pair<const char*, const char*>> homes = {
        {"perfBird", "posBird"}, {"perfDaisy", "posDaisy"}, {"perfMartini", "posMartini"},
        {"perfPalm", "posPalm"}, {"perfRose", "posRose"},   {"perfStar", "posStar"}};
    // Each drop settles one bottle for good: the one beneath goes to the dragged bottle's old
    // place, and no two bottles share an outline. Once five are home, the sixth has only its own
    // place left.
    for (const auto& [piece, place] : homes) {
        const engine::Vec2 target = centre(place);
        // A bottle that an earlier swap already sent home needs no drag.
        if (w.obj(piece).canvasRect().centre() == target) continue;
        drag(centre(piece), target);
    }
    w.frames(2);
    EXPECT_TRUE(onDisk(game::flags::Gotsetperf));
    EXPECT_TRUE(active("perfs2"));
    EXPECT_FALSE(active("perfs")) << "the completion hides the pieces, which ends the calls";
    const auto t = log.texts();
    EXPECT_NE(std::find(t.begin(), t.end(), "YAY"), t.end());
    EXPECT_NE(std::find(t.begin(), t.end(), "mouse up"), t.end());
    EXPECT_FALSE(game::PerfumePuzzle::isDragging);
}

TEST_F(PlacementTest, HeldPieceHoldsBackTheCompletion) {
    // Every flag set by hand, one piece held: no call until the release.
    for (auto& f : game::PerfumePuzzle::inPosition) f = true;
    // Start and end are the same point, so the bottle is picked up without leaving its place.
    drag(centre("perfBird"), centre("perfBird"), false);
    // Set again because drag() has run seven frames since, in which the pieces may write their own
    // flags. The held bottle is then the one thing left to stop the completion.
    for (auto& f : game::PerfumePuzzle::inPosition) f = true;
    w.frames(3);
    EXPECT_FALSE(onDisk(game::flags::Gotsetperf));
    w.frames(1, {{InputEvent::Kind::PointerUp, w.engine().view().canvasToScreen(centre("perfBird")), 0}});
    for (auto& f : game::PerfumePuzzle::inPosition) f = true;
    w.frames(2);
    EXPECT_TRUE(onDisk(game::flags::Gotsetperf));
}

TEST_F(PlacementTest, ARelaunchInTheSameProcessStartsTheClassWideStateAfresh) {
    // Killed in the middle of a drag, with flags set all over: as the runner's kill leaves it.
    drag(centre("perfBird"), centre("perfDaisy"), false);
    // Makes sure there is stale state to clear; otherwise the checks after the relaunch would
    // prove nothing.
    ASSERT_TRUE(game::PerfumePuzzle::isDragging);
    game::SwitchPuzzle::isDragging = true;
    game::SwitchPuzzle::inPosition.fill(true);
    // Tapping a target with a crayon locks that colour, which the assertion below confirms for red
    // and purple.
    w.obj("crayonred").behaviour<game::Crayon<game::Colour::Red>>()->colourTapped(game::Target::Ice);
    w.obj("crayonpurp").behaviour<game::Crayon<game::Colour::Purp>>()->colourTapped(game::Target::Cat);
    ASSERT_TRUE(game::CrayonFlags::read().redlocked && game::CrayonFlags::read().purplocked);
    // Each colour is its own template instance with its own static flag, so blue is set apart from
    // the other two.
    game::Crayon<game::Colour::Blue>::isDragging = true;

    SetUp();  // the app launched again
    EXPECT_FALSE(game::PerfumePuzzle::isDragging);
    EXPECT_FALSE(game::SwitchPuzzle::isDragging);
    for (bool f : game::SwitchPuzzle::inPosition) EXPECT_FALSE(f);
    EXPECT_FALSE(game::CrayonFlags::read().redlocked || game::CrayonFlags::read().purplocked);
    EXPECT_FALSE(game::Crayon<game::Colour::Blue>::isDragging);

    // Read again because the relaunch has loaded the scene anew.
    const auto daisy = w.obj("perfDaisy").worldPosition();
    drag(centre("perfBird"), centre("perfDaisy"));
    EXPECT_EQ(w.obj("perfBird").worldPosition(), daisy) << "the first drag after the relaunch is taken";
}

TEST_F(PlacementTest, EachArrangementCompletesOnceWhileItsPanelStaysOpen) {
    struct Case {
        const char* name;
        const char* opens;  // the panel, or nullptr for the cabinet already open
        // Five drops are enough for six perfumes, as the swaps leave the star on its own outline.
        std::vector<std::pair<const char*, const char*>> drops;  // piece onto the centre of
    };
    const Case cases[] = {
        {"perfumes",
         nullptr,
         {{"perfBird", "posBird"}, {"perfDaisy", "posDaisy"}, {"perfMartini", "posMartini"}, {"perfPalm", "posPalm"},
          {"perfRose", "posRose"}}},
        {"switches", "Pushelelock", {{"sw1", "sock3"}, {"sw2", "sock2"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.opens) call(c.opens);
        // Made afresh for each case, and after the panel is opened, so the counts below start at
        // zero; listenCues() clears the heard sounds likewise.
        engine::LogCapture log;
        listenCues();
        // Positions are looked up at each drop, since earlier swaps move later pieces. Pieces
        // already home, or hidden by the completion, are passed over.
        for (const auto& [piece, place] : c.drops)
            if (w.obj(piece).activeInHierarchy() && centre(piece) != centre(place)) drag(centre(piece), centre(place));
        // A completion repeated every frame would be counted dozens of times here instead of once.
        w.frames(60);  // a second with the panel still open
        const auto t = log.texts();
        EXPECT_EQ(std::count(t.begin(), t.end(), "YAY"), 1);
        EXPECT_EQ(std::count(heard.begin(), heard.end(), "Unlock"), 1);
    }
    EXPECT_TRUE(onDisk(game::flags::Gotelelock));
    // Uses shown() and not active(), so a switch hidden through its parent counts as hidden too.
    EXPECT_FALSE(shown("sw1"));
    EXPECT_TRUE(shown("buttons"));
}
