// A refused press shakes what was pressed, without a sound; an accepted one does not.
#include <gtest/gtest.h>

#include "game/escape/answers.hpp"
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

TEST_F(RefusalTest, ATapThatWantsSomethingSaysWhatInALineThatGoesAgain) {
    struct Case {
        std::vector<const char*> route;  // handlers that bring the control into view
        const char* control;
        const char* item;                // selected at the tap, or none
        std::vector<std::string_view> flags;
        const char* line;                // the answer's object shown
    };
    using namespace game::flags;
    const Case cases[] = {
        {{"Pushtoclaw"}, "noplaybtn", nullptr, {}, "answer_power"},
        {{"Pushtoclaw"}, "noplaybtn", nullptr, {Gotelelock}, "answer_coinfirst"},
        {{"Pushtoclaw"}, "setcoin", "match_item", {}, "answer_slot"},
        {{"Pushtoclaw"}, "setcoin", "coin3_item", {}, "answer_power"},  // the last coin is not given back
        {{"Pushtogown", "Pushpink1"}, "pnkBig_steam", "steamer_item", {}, "answer_water"},
        {{"Pushtogown", "Pushpurp1"}, "purpBig_steam", nullptr, {}, "answer_creased"},
        {{"Pushtostarwall"}, "nail2", "coin_item", {}, "answer_screws"},
        {{"Pushtostarwall"}, "metal", "star_item", {}, "answer_screws"},  // the plate between the screws
        {{"Pushtoperf"}, "perfdoor1", nullptr, {}, "answer_locked"},
        {{"Pushtomarble"}, "setglovekey", nullptr, {}, "answer_locked"},  // the top drawer's keyhole
        {{"Pushpocket1"}, "hs_Roompocket1_Pushsetmatch", "steamer_item", {}, "answer_dark"},
        {{"Pushpocket2"}, "hs_Roompocket2_Pushemptypocket", nullptr, {}, "answer_empty"},
        {{"Pushpocket3"}, "hs_Roompocket3_Pushemptypocket", "match_item", {}, "answer_empty"},
        {{"Pushtocactus"}, "hs_Roomcactus_Pushcactusspines", nullptr, {}, "answer_prickly"},
        {{"Pushtocandleup"}, "setmatch", nullptr, {}, "answer_unlit"},
        {{"Pushtobench"}, "seebench", "match_item", {}, "answer_far"},
        {{"Pushtosuitcase", "Pushopensuit"}, "frame1", nullptr, {Gotsuitlock}, "answer_frame"},
        {{"Pushtofuguta"}, "settap", "driver_item", {}, "answer_fits"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.control) + " " + c.line);
        std::filesystem::remove(w.save / "SaveFile");
        std::filesystem::remove(w.save / "SaveFile.previous");
        start();
        manager().hide("howto");
        for (auto f : c.flags) manager().progress().set(f);
        for (auto r : c.route) call(r);
        if (c.item) hold(c.item);
        w.frames(1);
        listenCues();
        const auto r = w.obj(c.control).canvasRect();
        w.tapAt({r.x + r.w / 2, r.y + r.h / 2});
        w.frames(2);
        EXPECT_TRUE(shown(c.line));
        EXPECT_TRUE(shown("answerPanel"));
        for (const auto& other : game::answerLines()) {
            const std::string name = "answer_" + std::string(other);
            if (name != c.line) {
                EXPECT_FALSE(active(name.c_str()));
            }
        }
        // Silent as a refusal: only what the handler plays anyway.
        for (const auto& cue : heard) EXPECT_TRUE(cue == "Elev" || cue == "Cabi") << cue;
        w.frames(static_cast<int>(game::AnswerLine::kSeconds * 60) + 2);
        EXPECT_FALSE(shown(c.line)) << "gone after its moment";
        EXPECT_FALSE(shown("answerPanel"));
    }
}

TEST_F(RefusalTest, TheFaucetOpensTheFishFirstThenTellsTheSteamerItOnlyDrips) {
    start();
    manager().hide("howto");
    call("Pushtofuguta");
    hold("tap_item");
    call("Pushsettap");
    const auto tap = [&] {
        const auto r = w.obj("tapwall").canvasRect();
        w.tapAt({r.x + r.w / 2, r.y + r.h / 2});
        w.frames(2);
    };
    // Held under the faucet before the coin is out, the steamer does not keep the fish shut.
    hold("steamer_item");
    tap();
    EXPECT_TRUE(active("fugumini"));
    EXPECT_FALSE(shown("answerPanel"));
    manager().progress().set(game::flags::Gotcoin);  // the coin taken
    hold("steamer_item");
    tap();
    EXPECT_TRUE(shown("answer_drip"));
    // Turned with nothing in hand it only turns.
    w.frames(static_cast<int>(game::AnswerLine::kSeconds * 60) + 2);
    manager().hide("steamer_item");
    tap();
    EXPECT_FALSE(shown("answerPanel"));
}

TEST_F(RefusalTest, AnAnsweredTapWithWhatItWantsAnswersByDoingIt) {
    // The same targets, given what they lack, say nothing.
    start();
    manager().hide("howto");
    manager().progress().set(game::flags::Gotelelock);
    call("Pushtoclaw");
    hold("coin_item");
    w.frames(1);
    auto r = w.obj("setcoin").canvasRect();
    w.tapAt({r.x + r.w / 2, r.y + r.h / 2});
    w.frames(2);
    EXPECT_TRUE(active("playbtn"));
    EXPECT_FALSE(shown("answerPanel"));
    // A handler run from elsewhere than a tap on its control answers nothing either.
    call("Pushnoplaybtn");
    w.frames(1);
    EXPECT_FALSE(shown("answerPanel"));
}
