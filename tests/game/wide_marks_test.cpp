// What is done close up shows in the wide view: each mark appears in the frame of the change
// and is there again at the next start.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/escape/wide_marks.hpp"
#include "game_world.hpp"

namespace {
struct WideMarksTest : ::testing::Test, GameWorld {};

// Every change a player makes close up, the mark that shows it and the wider view (or close-up
// card) it is seen in.
struct SeenWide {
    const char* change;
    const char* mark;
    const char* where;
};
constexpr SeenWide kSeenWide[] = {
    {"the suitcase's latches sprung", "wide_suitlatches", "Room1"},
    {"the perfume cabinet's lock open", "wide_perflock", "Room1"},
    {"the last door open", "wide_lastdoor", "Room1"},
    {"the star plate off its socket", "wide_starhole", "Room1"},
    {"the star panel open", "wide_starpanel", "Room1"},
    {"the sock door open", "wide_sockopen", "Room2"},
    {"the sock door's lock open", "wide_socklock", "Room2"},
    {"the dresser's top drawer out", "wide_drawer1", "Room3"},
    {"the dresser's middle drawer out", "wide_drawer2", "Room3"},
    {"the dresser's bottom drawer out", "wide_drawer3", "Room3"},
    {"the water cabinet open", "wide_waterdoor", "Room4"},
    {"the cardigan opened", "wide_cardiopen", "Room2"},
    {"the poncho lifted", "wide_mexup", "Room3"},
    {"the window opened", "wide_winopen", "Room4"},
    {"the pink dress steamed", "wide_pinksteamed", "Roomgown"},
    {"the purple dress steamed", "wide_purpsteamed", "Roomgown"},
    {"the switch box on", "wide_elebox", "Roomemb"},
    {"the claw machine powered", "wide_clawlamp", "Roomemb"},
    {"the switch box's wires led in", "wide_elewires", "elelockBig"},
    {"the moon coin in the claw machine's slot", "wide_slotmoon", "Roomclaw"},
    {"the claw machine dark until it is powered", "claw_unpowered", "Roomclaw"},
    {"the claw machine's play button dull until then", "claw_deadbtn", "Roomclaw"},
    {"the suitcase's lid unlatched, closed again", "wide_lidajar", "Roomsuitcase"},
    {"the inn's front door open", "wide_inndoor", "Roominn"},
    {"the porch hatch emptied, closed again", "wide_bluedoorajar", "Roomentrance"},
    {"the candle lit, from its table", "wide_candle", "Roomcandle"},
    {"the candle lit, from the magazine rack", "wide_magcandle", "Roommag"},
    {"the vase's left drawer open", "wide_vasedra1", "Roommag"},
    {"the vase's right drawer open", "wide_vasedra2", "Roommag"},
    {"the pin box's lock open", "wide_pinboxopen", "pinboxBig"},
};

bool liesIn(const engine::SceneObject& o, const std::string& where) {
    for (const auto* p = o.parent(); p; p = p->parent())
        if (p->name() == where) return true;
    return false;
}
}  // namespace

TEST_F(WideMarksTest, EveryChangeSeenCloseUpHasAMarkInTheViewThatShowsIt) {
    start();
    for (const auto& s : kSeenWide) {
        SCOPED_TRACE(s.change);
        const auto& marks = game::wideMarks();
        EXPECT_TRUE(std::any_of(marks.begin(), marks.end(), [&](const auto& m) { return m.mark == s.mark; }))
            << s.mark << " is not in the table of wide marks";
        EXPECT_TRUE(liesIn(w.obj(s.mark), s.where)) << s.mark << " is not drawn in " << s.where;
    }
    for (const auto& m : game::wideMarks())
        EXPECT_TRUE(std::any_of(std::begin(kSeenWide), std::end(kSeenWide), [&](const auto& s) { return m.mark == s.mark; }))
            << m.mark << ": say which change it shows and where";
}

TEST_F(WideMarksTest, EachMarkFollowsWhatItShowsAndIsBackAtTheNextStart) {
    ASSERT_FALSE(game::wideMarks().empty());
    for (const auto& m : game::wideMarks()) {
        const std::string mark(m.mark);
        SCOPED_TRACE(mark);
        w.removeSave();
        start();
        // A mark shown until its flag exists stands the other way round throughout.
        EXPECT_EQ(active(mark.c_str()), m.until) << "nothing done yet";
        if (!m.flag.empty()) manager().progress().set(m.flag);
        else manager().show(m.object);
        w.frames(1);
        EXPECT_EQ(active(mark.c_str()), !m.until);
        w.engine().saveSnapshot();  // as the app does when it is closed
        w.start("Closet1");         // the snapshot keeps the object, the save the flag
        w.frames(1);                // the start-up
        EXPECT_EQ(active(mark.c_str()), !m.until) << "at start-up";
        if (!m.object.empty()) {
            manager().hide(m.object);  // a drawer closed again
            w.frames(1);
            EXPECT_FALSE(active(mark.c_str()));
        }
    }
}
