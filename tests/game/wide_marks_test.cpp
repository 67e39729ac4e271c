// What is done close up shows in the wide view: each mark appears in the frame of the change
// and is there again at the next start.
#include <gtest/gtest.h>

#include "game/escape/wide_marks.hpp"
#include "game_world.hpp"

namespace {
struct WideMarksTest : ::testing::Test, GameWorld {};
}  // namespace

TEST_F(WideMarksTest, EachMarkFollowsWhatItShowsAndIsBackAtTheNextStart) {
    ASSERT_FALSE(game::wideMarks().empty());
    for (const auto& m : game::wideMarks()) {
        const std::string mark(m.mark);
        SCOPED_TRACE(mark);
        std::filesystem::remove_all(w.save);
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
