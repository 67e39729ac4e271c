/*
 * Plays the crayon puzzle through real pointer input, by dragging crayons onto pictures and by
 * tapping a crayon and then a picture. The fixture starts a game with the crayons already placed
 * and turns pointer positions from canvas to screen coordinates. The tests then read the result
 * from three places: the coloured picture objects, CrayonFlags for which colours are right, and
 * the saved flag for the finished puzzle. Completion needs the right colours and both sighting
 * flags, and it is decided when a crayon is used.
 */
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "game/pieces/crayons.hpp"
#include "game/progress/flags.hpp"
#include "game_world.hpp"

using engine::InputEvent;
using namespace game::flags;

namespace {

// The colouring view with the crayon set placed, played with pointer drags.
struct CrayonsTest : ::testing::Test, GameWorld {
    // The flags are preset before start(), so the game comes up with them as if from an earlier
    // session. The caller chooses only the sightings, while Gotsetcrayons is needed in each test
    // here.
    void open(std::initializer_list<std::string_view> sightings) {
        preset({Gotsetcrayons});
        preset(sightings);
        start();
        call("Pushhowto");
        manager().hide("Room1");
        manager().show("Roomcrayon");
        manager().hide("setcrayon");  // as the placing of the crayons left it
        w.frames(2);
    }
    // Both centres are read before the press, because the crayon moves with the drag. Press, move
    // and release get a frame each, so the game handles them one after another.
    void drop(const char* crayon, const char* area) {
        const auto s = [&](engine::Vec2 c) { return w.engine().view().canvasToScreen(c); };
        const engine::Vec2 from = w.obj(crayon).canvasRect().centre();
        const engine::Vec2 to = w.obj(area).canvasRect().centre();
        w.frames(1, {{InputEvent::Kind::PointerDown, s(from), 0}});
        w.frames(1, {{InputEvent::Kind::PointerMove, s(to), 0}});
        w.frames(1, {{InputEvent::Kind::PointerUp, s(to), 0}});
    }
    // Blue goes last on purpose: the finishing drop must be of a crayon that can complete the
    // puzzle. Red appears twice because it is the right colour for two pictures.
    void colourEverythingRight() {
        drop("crayonpurp", "catarea");
        drop("crayonpink", "sharea");
        drop("crayonred", "icearea");
        drop("crayonred", "topsarea");
        drop("crayonblue", "pantsarea");
    }
};

}  // namespace

TEST_F(CrayonsTest, DropsColourAndSpringBack) {
    open({});
    const auto home = w.obj("crayongrn").worldPosition();
    drop("crayongrn", "catarea");
    EXPECT_TRUE(active("catgrn"));
    EXPECT_EQ(w.obj("crayongrn").worldPosition(), home) << "back to where the drag began";
    drop("crayonpurp", "catarea");
    EXPECT_TRUE(active("catpurp"));
    EXPECT_FALSE(active("catgrn")) << "one colour per picture";
    EXPECT_TRUE(game::CrayonFlags::read().purplocked);
    // The cat was right in purple a moment ago, so this shows the flag follows the colour now on
    // the picture, not the best one so far.
    drop("crayonyel", "catarea");
    EXPECT_FALSE(game::CrayonFlags::read().purplocked) << "a wrong colour over a right one takes the flag away";
    drop("crayonred", "icearea");
    drop("crayonred", "topsarea");
    EXPECT_TRUE(game::CrayonFlags::read().redlocked && game::CrayonFlags::read().redlocked2) << "red is right twice";
}

TEST_F(CrayonsTest, CompletesOnlyAfterBothSightingsAndNeverWithYellowOrGreen) {
    engine::LogCapture log;
    open({Gotseebench});
    colourEverythingRight();
    EXPECT_FALSE(onDisk(Gotsetallcrayons)) << "the ice cream was not looked at yet";
    // Writing the missing sighting does not finish the puzzle by itself; the next suitable drop
    // does, which is why two more drops follow.
    w.engine().store().setFlag(Gotseeicecream);
    drop("crayonyel", "crayonbox");
    EXPECT_FALSE(onDisk(Gotsetallcrayons)) << "yellow never completes";
    drop("crayonblue", "crayonbox");  // hits no picture, still completes
    EXPECT_TRUE(onDisk(Gotsetallcrayons));
    EXPECT_TRUE(active("crayons2"));
    EXPECT_FALSE(active("crayons"));
    EXPECT_FALSE(active("crayonback"));
    EXPECT_TRUE(active("Unlock10"));
    const auto lines = log.texts();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "allcoloraset"), lines.end());
    // At 60 frames a second, 59 frames is just short of the second and the one after it completes
    // it, so the pair pins the delay to the frame.
    w.frames(59);
    EXPECT_FALSE(active("crayonback"));
    w.frames(1);
    EXPECT_TRUE(active("crayonback")) << "back one second later";
}

// A crayon tapped is taken up out of its box; a tap on a picture then colours it as a drop does.
TEST_F(CrayonsTest, ATappedCrayonColoursThePicturesTappedAfterIt) {
    open({Gotseebench, Gotseeicecream});
    const auto tap = [&](const char* name) { w.tapAt(w.obj(name).canvasRect().centre()); };
    const float rest = w.obj("crayonred").canvasRect().y;
    // With no crayon in hand a tap on a picture must colour nothing, so the six cat colours are
    // checked in turn.
    tap("catarea");
    for (const char* c : {"catred", "catpink", "catblue", "catyel", "catpurp", "catgrn"}) EXPECT_FALSE(active(c));
    tap("crayonred");
    EXPECT_LT(w.obj("crayonred").canvasRect().y, rest) << "taken up, plain to see";
    tap("icearea");
    tap("topsarea");
    EXPECT_TRUE(active("icered") && active("topsred")) << "it stays in hand for the next picture";
    EXPECT_TRUE(game::CrayonFlags::read().redlocked && game::CrayonFlags::read().redlocked2);
    tap("crayonpurp");
    EXPECT_EQ(w.obj("crayonred").canvasRect().y, rest) << "taking another puts this one back";
    // The first tap took purple up and this one puts it down, which leaves the hand empty for the
    // tap on the cat.
    tap("crayonpurp");
    tap("catarea");
    EXPECT_FALSE(active("catpurp")) << "tapped again, the crayon went back into the box";
    tap("crayonpurp");
    tap("catarea");
    tap("crayonpink");
    tap("sharea");
    // Cat, shirt, ice cream and top are right by now and both sightings are preset, so only the
    // trousers are missing.
    EXPECT_FALSE(onDisk(Gotsetallcrayons));
    drop("crayonblue", "pantsarea");  // the drag still colours, and the last colour completes the puzzle
    EXPECT_TRUE(onDisk(Gotsetallcrayons));
    // Pink's resting height was never recorded, so it is compared with blue, which has sprung back
    // into the box after its drag.
    EXPECT_EQ(w.obj("crayonpink").canvasRect().y, w.obj("crayonblue").canvasRect().y) << "the crayon in hand is put back";
}
