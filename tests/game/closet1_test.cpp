#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/store/progress_store.hpp"
#include "game/escape/closet1_manager.hpp"
#include "game/progress/flags.hpp"
#include "game_world.hpp"

using game::Closet1Manager;
using game::Cue;
using testing_support::TestWorld;

namespace {
struct Closet1Test : ::testing::Test, GameWorld {};
}  // namespace

TEST_F(Closet1Test, FreshStartSetsGameStartLogsEveryFlagAndRestoresNothing) {
    engine::LogCapture log;
    start();
    std::vector<std::string> expected(67, "False");
    expected[0] = "True";
    const auto lines = log.texts();
    EXPECT_NE(std::search(lines.begin(), lines.end(), expected.begin(), expected.end()), lines.end())
        << "the 67 flags, one line each, in a row";
    EXPECT_TRUE(engine::ProgressStore::readFlagsOnDisk(w.save / "SaveFile").count("Gotgamestart"));
    EXPECT_TRUE(shown("Room1"));
    EXPECT_TRUE(shown("howto"));
    for (auto n : {"crayons", "points", "crayons2", "tennisAnim2", "setmetal", "secretpanel"}) EXPECT_FALSE(active(n)) << n;
}

TEST_F(Closet1Test, StartupRestoresFromFlags) {
    struct Case {
        std::initializer_list<std::string_view> flags;
        std::vector<const char*> activeAfter, inactiveAfter;
    };
    using namespace game::flags;
    const Case cases[] = {
        {{Gotsetcrayons}, {"crayons", "points"}, {"crayons2"}},
        {{Gotsetcrayons, Gotsetallcrayons}, {"crayons2"}, {"crayons", "points"}},
        {{Gotsetallcrayons}, {}, {"crayons", "points", "crayons2"}},
        {{Gotspikey}, {"tennisAnim2", "setmetal"}, {"tennisAnim"}},
        {{Gotlastdoor}, {"hinttop", "secretpanel", "hintp2"}, {"hintp1"}},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(w.save);
        preset(c.flags);
        start();
        for (auto n : c.activeAfter) EXPECT_TRUE(active(n)) << n;
        for (auto n : c.inactiveAfter) EXPECT_FALSE(active(n)) << n;
    }
}

TEST_F(Closet1Test, MuteFlipsEveryCueAndSwapsTheButtons) {
    auto& m = start();
    w.obj("Controller").sounds[static_cast<size_t>(Cue::Pop)].mute = true;  // muted beforehand
    m.Audiostop();
    EXPECT_TRUE(m.cueMuted(Cue::Locked));
    EXPECT_FALSE(m.cueMuted(Cue::Pop)) << "the switch flips, it does not set";
    EXPECT_FALSE(active("mutebtn"));
    EXPECT_TRUE(active("unmutebtn"));
    std::vector<std::string> heard;
    w.engine().audio().onAudible = [&](const std::string& c) { heard.push_back(c); };
    m.play(Cue::Soft);
    m.play(Cue::Pop);
    EXPECT_EQ(heard, std::vector<std::string>{"Pop"});
    m.Audiostart();
    EXPECT_FALSE(m.cueMuted(Cue::Locked));
    EXPECT_TRUE(m.cueMuted(Cue::Pop));
    EXPECT_TRUE(active("mutebtn"));
    EXPECT_FALSE(active("unmutebtn"));
}

TEST_F(Closet1Test, MusicFollowsTheSwitchAndTheWorlds) {
    auto& m = start();
    auto call = [&](const char* h) { w.obj("Controller").behaviour<Closet1Manager>()->classInfo().handlers.find(h)->second(m); };
    auto panels = [&] { return std::vector<bool>{active("BGMPanel"), active("BGM2Panel"), active("BGM3Panel")}; };
    EXPECT_EQ(panels(), (std::vector<bool>{true, false, false}));
    m.PushBGMoff();
    call("Pushtonight");
    EXPECT_EQ(panels(), (std::vector<bool>{false, false, false})) << "music off stays off in the embroidery world";
    m.PushBGMon();
    EXPECT_EQ(panels(), (std::vector<bool>{false, true, false}));
    call("PushBacktocloset");
    EXPECT_EQ(panels(), (std::vector<bool>{true, false, false}));
    call("Pushforestcase");
    EXPECT_EQ(panels(), (std::vector<bool>{false, false, true}));
    m.PushBGMoff();
    EXPECT_TRUE(active("BGM3Panel")) << "the switch cannot stop the forest's track";
    w.frames(1);
    EXPECT_EQ(w.audio.musicPlaying(), std::vector<std::string>{"BGM3"});
}

TEST_F(Closet1Test, WorldEntriesShowTheirOverlayForOneSecond) {
    struct Case {
        const char* handler;
        const char* overlay;
        const char* clip;
        bool shownFirst;
    };
    const Case cases[] = {{"Pushtonight", "nightAnim", "forestAnim", true},
                          {"Pushtosand", "desAnim", "forestAnim", true},
                          {"Pushtoinn", "innAnim", "forestAnim", true},
                          {"Pushforestcase", "forestAnim", "forestAnim", false},
                          {"Pushfdoor2", "dinnerAnim", "dinnerAnim", false}};
    auto& m = start();
    for (const auto& c : cases) {
        m.classInfo().handlers.find(c.handler)->second(m);
        EXPECT_EQ(active(c.overlay), c.shownFirst) << c.handler;
        EXPECT_TRUE(w.obj(c.overlay).animator.find(c.clip)) << c.handler;
        w.frames(59);
        EXPECT_EQ(active(c.overlay), c.shownFirst) << c.handler << ": hidden too early";
        w.frames(1);
        EXPECT_FALSE(active(c.overlay)) << c.handler;
    }
    // Two entries half a second apart: each hides the overlay one second after its own start.
    m.classInfo().handlers.find("Pushtonight")->second(m);
    w.frames(30);
    m.classInfo().handlers.find("Pushtonight")->second(m);
    w.frames(30);
    EXPECT_FALSE(active("nightAnim"));
    m.show("nightAnim");
    w.frames(30);
    EXPECT_FALSE(active("nightAnim")) << "the second run hides it again";
}

TEST_F(Closet1Test, PalmsViewWritesItsFlagOnEveryEntry) {
    auto& m = start();
    m.classInfo().handlers.find("Pushtopalms")->second(m);
    EXPECT_TRUE(engine::ProgressStore::readFlagsOnDisk(w.save / "SaveFile").count("Gotseepalms"));
    EXPECT_TRUE(active("Roompalms"));
    EXPECT_FALSE(active("Roomwindow"));
}
