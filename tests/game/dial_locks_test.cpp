/*
 * Turns the dial locks by calling their numbered press handlers and checks when they open, what
 * they show and what they save. The lock table supplies names, sizes and prerequisites, while
 * lockState() gives the live positions that the presses change. The first test holds its own list
 * of answers, so a wrong combination in the table is caught there. Later tests cover wrapping,
 * cues, and how a panel looks after a restart.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/escape/dial_locks.hpp"
#include "game_world.hpp"

namespace {

struct DialLocksTest : ::testing::Test, GameWorld {
    /// Presses each dial until it shows the wanted picture.
    void dialTo(const game::DialLock& lock, const std::vector<int>& wanted) {
        // This is a reference to the live state, so the loop sees each press take effect. A dial
        // only turns forward and wraps, so a dial at 3 that is wanted at 1 goes on past its last
        // picture. The guard of 20 exceeds the 12 pictures of the largest dial used here and ends
        // the loop if a dial fails to turn. Handler names count dials from 1, positions from 0.
        auto& s = manager().lockState(lock.id);
        for (size_t d = 0; d < wanted.size(); ++d)
            for (int guard = 0; s.positions[d] != wanted[d] && guard < 20; ++guard)
                call(std::string(lock.dialPrefix) + std::to_string(d + 1));
    }
    // The first object in shownOnOpen stands for the whole opening, so a lock needs at least one
    // entry there.
    bool opened(const game::DialLock& lock) { return active(std::string(lock.shownOnOpen[0]).c_str()); }
};

}  // namespace

TEST_F(DialLocksTest, EveryLockOpensOnItsCombinationOnceItsPrerequisiteExists) {
    // The answers of docs/walkthrough.md as picture positions (the first picture 0), stated here
    // rather than read from the table under test.
    const std::vector<std::pair<std::string_view, std::vector<int>>> solutions = {
        {"PE", {2, 0, 1, 3, 0}}, {"SO", {1, 0, 1, 1, 0}}, {"WA", {11, 2, 7}},
        {"PA", {1, 0, 2, 1, 3}}, {"SU", {2, 3, 2, 4}},    {"IN", {4, 4, 1, 3, 0}},
        {"NE", {2, 0, 1, 1, 2, 0, 1, 0, 1}}, {"CR", {2, 8, 6, 3}}, {"PI", {3, 6, 1, 4}},
    };
    ASSERT_EQ(solutions.size(), game::dialLocks().size()) << "every lock, once";
    for (const auto& [id, combination] : solutions) {
        SCOPED_TRACE(std::string(id));
        const auto lock = std::find_if(game::dialLocks().begin(), game::dialLocks().end(), [id](const auto& l) { return l.id == id; });
        ASSERT_NE(lock, game::dialLocks().end());
        // dialTo indexes positions by the length of the wanted list, so the two lengths must agree
        // before it runs.
        ASSERT_EQ(lock->dials(), static_cast<int>(combination.size()));
        w.removeSave();
        start();
        listenCues();
        dialTo(*lock, combination);
        if (!lock->prerequisite.empty()) {
            EXPECT_FALSE(opened(*lock)) << "the combination alone must not open it";
            EXPECT_FALSE(onDisk(lock->flag));
            // Setting the flag opens nothing, because the lock is judged on a press. A full round
            // of dial 1 brings it back to its answer: with 12 pictures and an answer of 11, it
            // passes 0 to 10 and lands on 11 at the twelfth press.
            w.engine().store().setFlag(lock->prerequisite);
            // Already on the combination: one dial must go round once more.
            for (int i = 0; i < lock->pictures; ++i) call(std::string(lock->dialPrefix) + "1");
        }
        EXPECT_TRUE(opened(*lock));
        // The panel, still up and turnable, shows the lock has given way.
        const auto shut = game::panelShutLook(*lock), open = game::panelOpenLook(*lock);
        EXPECT_FALSE(active(shut.c_str()));
        EXPECT_TRUE(active(open.c_str()));
        EXPECT_TRUE(w.obj(open).animator.isPlaying(game::kOpenClip)) << "the shackle springs";
        for (auto n : lock->shownOnOpen) EXPECT_TRUE(active(std::string(n).c_str())) << n;
        for (auto n : lock->hiddenOnOpen) EXPECT_FALSE(active(std::string(n).c_str())) << n;
        EXPECT_TRUE(onDisk(lock->flag));
        // A count of one shows that the partial combinations passed on the way, and the refused
        // try before the prerequisite, did not sound.
        EXPECT_EQ(std::count(heard.begin(), heard.end(), "Unlock"), 1);
        // Turned away and back again, it opens again: the cue plays again.
        for (int i = 0; i < lock->pictures; ++i) call(std::string(lock->dialPrefix) + "1");
        EXPECT_EQ(std::count(heard.begin(), heard.end(), "Unlock"), 2);
    }
}

TEST_F(DialLocksTest, DialsWrapShowTheirPictureAndStartAtZero) {
    auto& m = start();
    const auto& wa = game::dialLocks()[2];
    ASSERT_EQ(wa.id, "WA");
    auto& s = m.lockState("WA");
    // Eleven presses take the dial from 0 to 11, the last of its twelve pictures, and the press
    // after them wraps.
    for (int i = 0; i < 11; ++i) call("Pushwa1");
    EXPECT_EQ(s.positions[0], 11);
    // Position and drawn picture are kept separately, so both are checked on either side of the
    // wrap.
    EXPECT_EQ(s.images[0]->image->picture, s.pictures[11]);
    call("Pushwa1");
    EXPECT_EQ(s.positions[0], 0) << "after the last picture comes the first";
    EXPECT_EQ(s.images[0]->image->picture, s.pictures[0]);

    // The suitcase lock keeps a fifth position that nothing turns or resets.
    auto& su = m.lockState("SU");
    ASSERT_EQ(su.positions.size(), 5U);
    // A value other than 0 is planted so that a reset would show as well as a turn.
    su.positions[4] = 3;
    for (auto n : {"PushSU1", "PushSU2", "PushSU3", "PushSU4"}) call(n);
    EXPECT_EQ(su.positions[4], 3);
    w.start("Closet1");
    w.frames(1);
    // The state is fetched again through manager(), since m, s and su were taken from the game
    // before the restart.
    EXPECT_EQ(manager().lockState("WA").positions, (std::vector<std::int32_t>{0, 0, 0})) << "positions start fresh";
}

TEST_F(DialLocksTest, DialCuesFollowTheLocksTable) {
    start();
    listenCues();
    // The handlers differ in case from lock to lock, Pushpe1 but PushPA1, which is why dialTo
    // builds names from the table's prefix.
    call("Pushpe1");
    call("PushPA1");
    call("PushIN2");
    EXPECT_EQ(heard, (std::vector<std::string>{"Click", "Elev", "Click"}));
    call("Pushperflock");
    EXPECT_TRUE(active("perflockBig"));
    call("Pushperflockclose");
    EXPECT_FALSE(active("perflockBig"));
}

TEST_F(DialLocksTest, AnOpenLocksPanelShowsItOpenAfterARestartAndFromAnOlderSave) {
    const auto& so = game::dialLocks()[1];
    ASSERT_EQ(so.id, "SO");
    start();
    EXPECT_TRUE(active(game::panelShutLook(so).c_str()));
    EXPECT_FALSE(active(game::panelOpenLook(so).c_str()));
    // The table's own combination is enough here, as the first test already checks it against the
    // answers.
    dialTo(so, so.combination);
    w.start("Closet1");
    w.frames(1);
    EXPECT_FALSE(active(game::panelShutLook(so).c_str()));
    EXPECT_TRUE(active(game::panelOpenLook(so).c_str()));
    // A save with the flag and no snapshot of the panel's looks (written before they existed).
    w.removeSave();
    // Only the flag is stored, so the open look has to be worked out from it at start.
    preset({so.flag});
    start();
    EXPECT_FALSE(active(game::panelShutLook(so).c_str()));
    EXPECT_TRUE(active(game::panelOpenLook(so).c_str()));
    // The PE lock has no flag in this save, which shows the look is set lock by lock.
    EXPECT_TRUE(active(game::panelShutLook(game::dialLocks()[0]).c_str())) << "the others stay shut";
}
