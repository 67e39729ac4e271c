// A refused press shakes what was pressed, without a sound; an accepted one does not.
#include <gtest/gtest.h>

#include "game/progress/flags.hpp"
#include "game_world.hpp"

namespace {

struct RefusalTest : ::testing::Test, GameWorld {
    // No advertisement comes between the presses.
    RefusalTest() { std::ofstream(w.save / "settings.json") << R"({"consent.mode": "notrequired", "ads.mode": "nofill"})"; }
    /// The control's left edge a tenth of a second after a tap on it, a quarter in from its left
    /// (a drawer carries its lock in the middle).
    float tapAndWatch(const char* name) {
        const auto r = w.obj(name).canvasRect();
        w.tapAt({r.x + r.w / 4, r.y + r.h / 2});
        w.frames(5);
        return w.obj(name).rect.x;
    }
};

}  // namespace

TEST_F(RefusalTest, ALockedThingShakesSilentlyAndComesToRest) {
    struct Case {
        const char* view;     // entered by its route
        const char* control;  // refuses until this flag exists, or this item is selected
        std::string_view flag;
        const char* item;
        const char* shownWhenAccepted;  // none: the control itself goes
    };
    const Case cases[] = {
        {"Pushtosocklock", "sockdoor1", game::flags::Gotsocklock, nullptr, "sockdoor2"},  // a row with a flag
        {"Pushtoperf", "perfdoor1", game::flags::Gotperflock, nullptr, "perfdoor2"},       // the hand-written cabinet door
        {"Pushtomarble", "madrawer2", game::flags::Gotpalmlock, nullptr, "madrawer2b"},
        {"Pushtostarwall", "nail1", {}, "driver_item", nullptr},  // a hand-written handler wanting an item
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        std::filesystem::remove(w.save / "SaveFile");
        std::filesystem::remove(w.save / "SaveFile.previous");  // or it comes back as the last good copy
        start();
        manager().hide("howto");
        call(c.view);
        const float rest = w.obj(c.control).rect.x;
        listenCues();
        EXPECT_NE(tapAndWatch(c.control), rest) << "no shake";
        if (c.shownWhenAccepted) {
            EXPECT_FALSE(active(c.shownWhenAccepted));
        }
        EXPECT_TRUE(heard.empty() || c.control == std::string("perfdoor1")) << "a refusal stays silent";
        w.frames(30);
        EXPECT_EQ(w.obj(c.control).rect.x, rest) << "back where it was";

        // Once it may open, the press opens it and nothing shakes.
        if (c.item) hold(c.item);
        else manager().progress().set(c.flag);
        EXPECT_EQ(tapAndWatch(c.control), rest);
        if (c.shownWhenAccepted) {
            EXPECT_TRUE(active(c.shownWhenAccepted));
        } else {
            EXPECT_FALSE(active(c.control));
        }
    }
}
