#include <gtest/gtest.h>

#include "game/progress/flags.hpp"
#include "game_world.hpp"

namespace {
struct HintsTest : ::testing::Test, GameWorld {
    std::vector<int> shownPages() {
        std::vector<int> out;
        for (int n = 1; n <= 16; ++n)
            if (w.obj("hint" + std::to_string(n)).activeSelf()) out.push_back(n);
        return out;
    }
};
}  // namespace

TEST_F(HintsTest, PagesHideOnlyTheirNeighbours) {
    start();
    for (int n = 2; n <= 5; ++n) call("Pushtohint" + std::to_string(n));
    EXPECT_EQ(shownPages(), std::vector<int>{5});
    call("Pushtohint4");
    EXPECT_EQ(shownPages(), std::vector<int>{4});
    call("Pushtohint16");  // a jump leaves the page shown before
    EXPECT_EQ(shownPages(), (std::vector<int>{4, 16}));
    call("Pushtohint15");
    call("Pushtohint1");
    EXPECT_EQ(shownPages(), (std::vector<int>{1, 4, 15})) << "the first page hides only the second";
    // Secret pages follow the same rule, with the second one's odd spelling.
    call("Pushtoschint2");
    EXPECT_FALSE(active("sechint1"));
    EXPECT_TRUE(active("sechint2"));
}

TEST_F(HintsTest, CoversStayRemovedAndThePanelKeepsItsStateWhenClosed) {
    start();
    call("PushhintBtn");
    call("PushCv3");
    call("Pushtohint2");
    call("Pushhintclose");
    EXPECT_FALSE(active("hintPanel"));
    call("PushhintBtn");
    EXPECT_FALSE(active("cv3"));
    EXPECT_TRUE(active("cv2"));
    EXPECT_EQ(shownPages(), std::vector<int>{2});
}
