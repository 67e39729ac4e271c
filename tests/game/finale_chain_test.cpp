#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/store/progress_store.hpp"
#include "engine/store/save_format.hpp"

#include "game/progress/flags.hpp"
#include "game_world.hpp"

using namespace game::flags;

namespace {

struct FinaleTest : ::testing::Test, GameWorld {
    std::vector<bool> actives() {
        std::vector<bool> out;
        for (auto* o : w.scene().allObjects()) out.push_back(o->activeSelf());
        return out;
    }
    std::string readSaveBytes() const {
        engine::ProgressStore::waitForAllWrites();
        std::ifstream in(w.save / "SaveFile", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    int count(const char* cue) { return static_cast<int>(std::count(heard.begin(), heard.end(), cue)); }
};

// A gated handler of the finale: what it needs, what shows that it ran, its cue.
struct Gate {
    const char* handler;
    const char* item;  // selected, or nullptr
    std::string_view flag;  // present, or empty
    const char* changed;    // an object it switches
    bool shownAfter;
    const char* cue;
};

const Gate kGates[] = {
    {"Pushsetglovekey", "glovekey_item", {}, "unlock11", true, "Unlock"},
    {"Pushopendr1", nullptr, Gotsetglovekey, "madrawer1b", true, "Slide"},
    {"Pushsetglove", "glove_item", {}, "wear", true, "Cloth"},
    {"Pushpinbox1", nullptr, Gotpinlock, "pinbox2", true, "Soft"},
    {"Pushsetball", "ballpin_item", {}, "lastkey2", true, "Click"},
    {"Pushsetmetal", "spikey_item", {}, "tocrack", true, "Click"},
};

}  // namespace

TEST_F(FinaleTest, GatedHandlersAreSilentWithoutTheirItemOrFlag) {
    for (const Gate& g : kGates) {
        SCOPED_TRACE(g.handler);
        w.removeSave();
        start();
        // Another item selected counts as none.
        hold("coin_item");
        const auto before = actives();
        listenCues();
        call(g.handler);
        EXPECT_EQ(actives(), before) << "nothing changes";
        EXPECT_TRUE(heard.empty()) << "and nothing sounds";

        if (g.item) hold(g.item);
        if (!g.flag.empty()) w.engine().store().setFlag(g.flag);
        call(g.handler);
        EXPECT_EQ(active(g.changed), g.shownAfter);
        EXPECT_EQ(count(g.cue), 1);
        if (g.item) {
            EXPECT_FALSE(active(g.item)) << "the use consumes its item";
        }
    }
}

TEST_F(FinaleTest, LastDoorOpensWithTheKeyThenWithoutItAndIsLockedOtherwise) {
    start();
    hold("coin_item");
    listenCues();
    call("Pushlastdoor1");
    EXPECT_EQ(heard, std::vector<std::string>{"Locked"});
    EXPECT_TRUE(active("nandedoor1"));
    EXPECT_FALSE(onDisk(Gotlastdoor));

    // The key: door open, key used up, the secret hints in the same press.
    manager().hide("hinttop");  // as a reward had left it
    hold("lastkey_item");
    call("Pushlastdoor1");
    EXPECT_FALSE(active("nandedoor1"));
    EXPECT_TRUE(active("Lastdoor2"));
    EXPECT_FALSE(active("lastkey_item"));
    for (const char* n : {"hintp2", "hinttop", "secretpanel"}) EXPECT_TRUE(active(n)) << n;
    EXPECT_FALSE(active("hintp1"));
    EXPECT_TRUE(onDisk(Gotlastdoor));

    // Shut again (as an older snapshot would have it): it opens with no key, with the door's sound.
    manager().show("nandedoor1");
    manager().hide("Lastdoor2");
    listenCues();
    call("Pushlastdoor1");
    EXPECT_EQ(heard, std::vector<std::string>{"Door"});
    EXPECT_TRUE(active("Lastdoor2"));
}

TEST_F(FinaleTest, DinnerEndsOnThePressThatWritesTheSixthFlag) {
    const std::vector<std::vector<const char*>> orders = {
        {"Pushsh1", "Pushsh2", "Pushsh3", "Pushst1", "Pushst2", "Pushst3", "Pushic1", "Pushic2", "Pushic3", "Pushcock1"},
        // The last piece of each dish is enough; the first pieces after the end change nothing of it.
        {"Pushcock1", "Pushic3", "Pushst3", "Pushic1", "Pushsh3", "Pushic2", "Pushsh1", "Pushst2"},
    };
    const int endsAt[] = {9, 5};
    for (size_t o = 0; o < orders.size(); ++o) {
        SCOPED_TRACE(o);
        w.removeSave();
        start();
        for (size_t i = 0; i < orders[o].size(); ++i) {
            listenCues();
            call(orders[o][i]);
            const bool ended = static_cast<int>(i) >= endsAt[o];
            EXPECT_EQ(active("thankyoumes"), ended) << orders[o][i];
            if (static_cast<int>(i) == endsAt[o]) {
                const char* bite = std::string_view(orders[o][i]) == "Pushcock1" ? "Gulp" : "Bite1";
                EXPECT_EQ(heard, (std::vector<std::string>{bite, "Cute"}));
                EXPECT_TRUE(w.obj("toyAnim").animator.isPlaying("toyAnim"));
                for (const char* n : {"toymini", "stars", "dinnertomain"}) EXPECT_TRUE(active(n)) << n;
                for (const char* n : {"hmini", "eatup", "eatupmini"}) EXPECT_FALSE(active(n)) << n;
                // The flag and the ending reach the disk in one write: no kill can leave the table cleared without it.
                std::string problem;
                const auto onDisk = engine::decodeSave(readSaveBytes(), problem);
                ASSERT_TRUE(onDisk) << problem;
                EXPECT_TRUE(onDisk->flags.count(std::string(bite == std::string_view("Gulp") ? Gotcock : Gotice2)));
                EXPECT_EQ(onDisk->snapshot.at("thankyoumes"), true);
            }
        }
    }
    EXPECT_TRUE(active("eaten2"));
    EXPECT_FALSE(active("ic2mini"));
}

TEST_F(FinaleTest, SpikeyChangesTheTennisCornerAtTheNextStart) {
    start();
    call("Pushgetspikey");
    EXPECT_TRUE(onDisk(Gotspikey));
    EXPECT_FALSE(active("setmetal")) << "not during play";
    EXPECT_FALSE(active("tennisAnim2"));
    w.start("Closet1");
    w.frames(1);
    EXPECT_TRUE(active("setmetal"));
    EXPECT_TRUE(active("tennisAnim2"));
    EXPECT_FALSE(active("tennisAnim"));
    EXPECT_TRUE(active("spikey_item")) << "the snapshot written with the flag keeps the pick-up";
}

TEST_F(FinaleTest, TimedSequencesMakeTheirOneChangeASecondLater) {
    start();
    hold("glovekey_item");
    call("Pushsetglovekey");
    hold("ballpin_item");
    call("Pushsetball");
    EXPECT_TRUE(active("unlock11"));
    EXPECT_FALSE(active("tennisback"));
    EXPECT_TRUE(w.obj("tennisAnim").animator.isPlaying("tennisAnim"));
    call("Pushtoroom1");  // leaving the view does not stop them
    w.frames(55);
    EXPECT_TRUE(active("unlock11"));
    EXPECT_FALSE(active("tennisback"));
    w.frames(10);
    EXPECT_FALSE(active("unlock11"));
    EXPECT_TRUE(active("tennisback"));
}
