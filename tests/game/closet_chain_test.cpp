/*
 * Calls press handlers by name on a started game and checks what each leaves behind: objects
 * switched on or off, sound cues heard, flags on disk. The presses bypass the pointer, so a test
 * can reach a handler without walking through the rooms. Refusal and effect are checked on the
 * same handler by pressing before and after its flag or item is supplied. Since heard collects
 * cues from listenCues() on, that call has to come before the presses whose sounds are compared.
 */
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "game/pieces/draggable.hpp"
#include "game/pieces/placement_puzzles.hpp"
#include "game/progress/flags.hpp"
#include "game_world.hpp"

using namespace game::flags;

namespace {

struct ClosetChainTest : ::testing::Test, GameWorld {
};

}  // namespace

TEST_F(ClosetChainTest, GatedHandlersActOnlyWithTheirFlagOrItem) {
    struct Case {
        const char* handler;
        std::string_view flag;  // given, or
        const char* item;       // selected
        const char* shownAfter;
        const char* cue;
    };
    // A row uses one gate, a flag or an item, and leaves the other empty or null. The null cue of
    // Pushsetemb means silence is expected even when it succeeds.
    const Case cases[] = {
        {"Pushsockdoor1", Gotsocklock, nullptr, "sockdoor2", "Cabi"},
        {"Pushwcabi1", Gotwaterlock, nullptr, "wcabi2", "Cabi"},
        {"Pushsetmatch", {}, "match_item", "matchmask", "Soft"},
        {"Pushsetwater", {}, "water_item", "wsteamer_item", "Water"},
        {"Pushsetemb", {}, "crab_item", "minikani", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.handler);
        // Flags live in the save, so without this one row's flag would still be set when the next
        // row starts.
        w.removeSave();
        start();
        listenCues();
        // This separates owning an item from selecting it: a handler that only asked whether the
        // item is in the bar would act on the next call and fail the refusal checks.
        if (c.item) manager().show(c.item);  // held but not selected
        call(c.handler);
        EXPECT_FALSE(active(c.shownAfter));
        EXPECT_TRUE(heard.empty()) << "a refused handler is silent";
        if (!c.flag.empty()) w.engine().store().setFlag(c.flag);
        if (c.item) hold(c.item);
        call(c.handler);
        EXPECT_TRUE(active(c.shownAfter));
        if (c.cue) EXPECT_EQ(heard, std::vector<std::string>{c.cue});
        else EXPECT_TRUE(heard.empty());
    }
}

TEST_F(ClosetChainTest, UsesLeaveTheRightItemsInTheBar) {
    start();
    hold("match_item");
    call("Pushsetmatch");
    // The repeat press with the match still selected must neither undo the first nor use the match
    // up.
    call("Pushsetmatch");
    EXPECT_TRUE(active("matchmask"));
    EXPECT_TRUE(manager().isSelected("match_item")) << "the match stays in the bar";
    EXPECT_TRUE(onDisk(Gotsetmatch));

    hold("water_item");  // no steamer in the bar at all
    call("Pushsetwater");
    EXPECT_FALSE(active("water_item"));
    EXPECT_TRUE(active("wsteamer_item"));
    EXPECT_TRUE(active("wsteamerBig"));
    EXPECT_TRUE(onDisk(Gotsetwater));

    hold("crab_item");
    // The first test gets by with Room1 still up; here the crab's view is put on so that embAnim
    // can be shown and its clip playing.
    manager().hide("Room1");
    manager().show("Roomdenimup");  // where the crab is set
    call("Pushsetemb");
    EXPECT_FALSE(active("crab_item"));
    EXPECT_TRUE(active("miniopendoor"));
    EXPECT_FALSE(active("setemb"));
    ASSERT_TRUE(shown("embAnim"));
    EXPECT_TRUE(w.obj("embAnim").animator.isPlaying("embAnim"));
    EXPECT_TRUE(onDisk(Gotsetcrab));
}

TEST_F(ClosetChainTest, PerfumeDoorDecidesFromTheFlagsAtEveryPress) {
    start();
    listenCues();
    call("Pushperfdoor1");
    EXPECT_EQ(heard, std::vector<std::string>{"Cabi"}) << "locked: only the sound";
    EXPECT_TRUE(active("perfdoor1"));
    w.engine().store().setFlag(Gotperflock);
    call("Pushperfdoor1");
    EXPECT_TRUE(active("perfdoor2"));
    EXPECT_TRUE(active("perfs"));
    EXPECT_TRUE(active("positions"));
    // Going back shuts the door again, so the next press has to decide afresh instead of finding
    // the cabinet already open.
    call("PushBackto1");
    EXPECT_TRUE(active("perfdoor1"));
    EXPECT_FALSE(active("perfs"));
    // Both flags are set from here on, and the finished state must win over the merely unlocked
    // one: the door opens but the pieces stay hidden.
    w.engine().store().setFlag(Gotsetperf);
    call("Pushperfdoor1");
    EXPECT_TRUE(active("perfdoor2"));
    EXPECT_FALSE(active("perfs")) << "the finished cabinet shows no pieces";
    EXPECT_FALSE(active("positions"));
}

TEST_F(ClosetChainTest, SteamingBothDressesInEitherOrder) {
    engine::LogCapture log;
    start();
    hold("wsteamer_item");
    call("Pushpinkbig1");
    // Pressing the same dress twice must not count as two dresses, which would write Gotbothdress
    // and use up the steamer before the purple one is done.
    call("Pushpinkbig1");
    EXPECT_TRUE(onDisk(Gotpinkdress));
    EXPECT_TRUE(active("pink2"));
    EXPECT_FALSE(active("pink1"));
    EXPECT_TRUE(manager().isSelected("wsteamer_item")) << "the first dress keeps the steamer";
    call("Pushpurpbig1");
    EXPECT_TRUE(onDisk(Gotbothdress));
    EXPECT_FALSE(onDisk(Gotpurpdress)) << "the second dress sets both, not its own";
    EXPECT_TRUE(active("purp2"));
    EXPECT_FALSE(active("wsteamer_item")) << "the second dress uses the steamer up";
    const auto lines = log.texts();
    // The line is logged once over the three presses so far, so the completion ran on the purple
    // press alone.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "bothdress"), 1);
    // With the steamer's slot still on but its icon gone, nothing happens.
    w.obj("pink2").setActive(false);
    call("Pushpinkbig1");
    EXPECT_FALSE(active("pink2"));
}

TEST_F(ClosetChainTest, CompletionCallsLeaveTheSameStateHoweverOften) {
    for (const char* completion : {"Perfallset", "Eleallset"}) {
        SCOPED_TRACE(completion);
        w.removeSave();
        start();
        listenCues();
        call(completion);
        std::vector<bool> first;
        // The switches of the whole scene are recorded in scene order, so a difference in one
        // object after the repeats makes the two vectors unequal.
        for (auto* o : w.scene().allObjects()) first.push_back(o->activeSelf());
        call(completion);
        call(completion);
        std::vector<bool> again;
        for (auto* o : w.scene().allObjects()) again.push_back(o->activeSelf());
        EXPECT_EQ(first, again);
        // Three calls give three cues: a repeat leaves the state alone but still sounds.
        EXPECT_EQ(std::count(heard.begin(), heard.end(), "Unlock"), 3);
    }
    // The save is removed at the top of each round, so what is on disk here comes from Eleallset,
    // the last one.
    EXPECT_TRUE(onDisk(Gotelelock));
}
