// The soft-lock check on saved games along the finale and on a fresh game
// (the search itself: soft_lock_search.hpp).
#include <gtest/gtest.h>

#include "soft_lock_search.hpp"

namespace {

namespace fs = std::filesystem;
using soft_lock::SoftLockSearch;

struct SoftLockTest : ::testing::Test, SoftLockSearch {
    SoftLockTest() { asContinued = false; }  // the harness searches every save as continued
    /// Each view, once, from which the states searched give no drawn way to a closet wall.
    void expectADrawnWayHomeEverywhere() {
        std::set<std::string> reported;
        for (const auto& [k, n] : nodes)
            for (const auto& v : strandedViews(n.rep))
                if (reported.insert(v).second) ADD_FAILURE() << "no drawn way from " << v << " to the closet " << describe(k) << way(k);
    }
};

const fs::path kSaves = fs::path(WARDROBE_TESTS_DIR) / "game" / "saves";

}  // namespace

struct FinaleSoftLockTest : SoftLockTest, ::testing::WithParamInterface<const char*> {};

// Saved by the playthrough: after the colouring, and after coin 3 was taken (past the restart the spikey needs).
INSTANTIATE_TEST_SUITE_P(SavedGames, FinaleSoftLockTest, ::testing::Values("after_colouring", "after_coin3"));

TEST_P(FinaleSoftLockTest, EveryReachableStateStillLeadsToTheThankYou) {
    load(kSaves / (std::string(GetParam()) + ".json"));
    explore(5000);
    ASSERT_LT(nodes.size(), 5000U) << "the search did not finish";
    std::printf("%zu states\n", nodes.size());
    EXPECT_TRUE(std::any_of(nodes.begin(), nodes.end(), [](const auto& n) { return n.second.goal; }));
    // The first few are enough to see the fault.
    const auto bad = stuck();
    for (size_t i = 0; i < bad.size() && i < 3; ++i)
        ADD_FAILURE() << "no way to the thank-you " << describe(bad[i]) << " (" << bad.size() << " such states), reached by:" << way(bad[i]);
}

// From every view, in every state the search reaches, the closet's walls can be reached through
// controls that are drawn: no view is a dead end to a player who sees only what is shown.
TEST_P(FinaleSoftLockTest, EveryViewHasADrawnWayBackToTheCloset) {
    load(kSaves / (std::string(GetParam()) + ".json"));
    explore(5000);
    expectADrawnWayHomeEverywhere();
}

TEST_F(SoftLockTest, FromAFreshGameEveryViewHasADrawnWayBackToTheCloset) {
    load({});
    explore(40);
    expectADrawnWayHomeEverywhere();
}

TEST_F(SoftLockTest, AFreshGameNeverRunsOutOfMoves) {
    load({});
    explore(40);
    for (const auto& [k, n] : nodes)
        if (n.expanded && n.next.empty() && !n.goal) ADD_FAILURE() << "nothing more to do in " << k << way(k);
}
