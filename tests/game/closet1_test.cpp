/*
 * Drives the closet scene's controller through real frames and checks what it leaves behind: log
 * lines, flags on disk, active objects, muted cues and playing music. Tests launch the scene,
 * invoke handlers directly or by name through the class's handler table, and look at the result at
 * once or a counted number of frames later. The last test uses a small generated scene to show
 * which wiring mistakes are reported at load.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/scene/scene_loader.hpp"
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
    // The capture has to exist before start(), because the flags are logged while the scene starts
    // up.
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
    // Gotsetallcrayons by itself activates none of crayons, points and crayons2; crayons2 needs
    // Gotsetcrayons as well. With Gotsetcrayons alone, crayons and points show instead.
    const Case cases[] = {
        {{Gotsetcrayons}, {"crayons", "points"}, {"crayons2"}},
        {{Gotsetcrayons, Gotsetallcrayons}, {"crayons2"}, {"crayons", "points"}},
        {{Gotsetallcrayons}, {}, {"crayons", "points", "crayons2"}},
        {{Gotspikey}, {"tennisAnim2", "setmetal"}, {"tennisAnim"}},
        {{Gotlastdoor}, {"hinttop", "secretpanel", "hintp2"}, {"hintp1"}},
    };
    for (const auto& c : cases) {
        // Flags saved by the previous case would add to this one's, so the save goes first, then
        // comes the preset, then a launch that reads it.
        w.removeSave();
        preset(c.flags);
        start();
        for (auto n : c.activeAfter) EXPECT_TRUE(active(n)) << n;
        for (auto n : c.inactiveAfter) EXPECT_FALSE(active(n)) << n;
    }
}

TEST_F(Closet1Test, MuteFlipsEveryCueAndSwapsTheButtons) {
    auto& m = start();
    // Pop starts out of step with the other cues, which tells a flip from a set: after Audiostop
    // Locked is muted and Pop is audible, and Audiostart turns both back.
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
        // The overlay's expected state right after the handler and still at frame 59. For the
        // false rows it is inactive at every check, so the clip lookup is what tells that the
        // right animation is there.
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
        // Frames last 1/60 second, so 59 leave the overlay just short of its second and the next
        // one completes it.
        w.frames(59);
        EXPECT_EQ(active(c.overlay), c.shownFirst) << c.handler << ": hidden too early";
        w.frames(1);
        EXPECT_FALSE(active(c.overlay)) << c.handler;
    }
    // Two entries half a second apart: each hides the overlay one second after its own start.
    m.classInfo().handlers.find("Pushtonight")->second(m);
    // The entries fall at frames 0 and 30, so the hides are due at frames 60 and 90. At 60 the
    // first hide has run; the overlay is then shown by hand, so only the second hide can explain
    // it being gone at 90.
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
    // No frame runs between the handler and this read, so the handler itself must have handed the
    // flag to the store.
    EXPECT_TRUE(engine::ProgressStore::readFlagsOnDisk(w.save / "SaveFile").count("Gotseepalms"));
    EXPECT_TRUE(active("Roompalms"));
    EXPECT_FALSE(active("Roomwindow"));
}

namespace {

// A small scene for the controller built from the game's own declarations: one flat object per
// declared name, the locks' dials and pictures, and `sounds` sound sources on the controller.
std::string controllerScene(TestWorld& w, const std::vector<std::string>& leaveOut, const std::string& extra, int sounds) {
    // Each object entry ends with a comma, so a non-empty `extra` must too, and the Controller
    // entry closes the list without one.
    std::string objects, fields;
    for (const auto& n : game::declaredObjectNames())
        if (std::find(leaveOut.begin(), leaveOut.end(), n) == leaveOut.end()) objects += R"({"name": ")" + n + R"("},)";
    // For a lock with id X and two dials this adds the objects X_testdial0 and X_testdial1 and a
    // field XLock listing both, while XLockpicture gets as many entries as the lock has pictures.
    for (const auto& lock : game::dialLocks()) {
        const std::string id(lock.id);
        std::string dials, pictures;
        for (int d = 0; d < lock.dials(); ++d) {
            const std::string dial = id + "_testdial" + std::to_string(d);
            objects += R"({"name": ")" + dial + R"(", "image": "art/dial.svg"},)";
            dials += (d ? "," : "") + ("\"" + dial + "\"");
        }
        for (int p = 0; p < lock.pictures; ++p) pictures += std::string(p ? "," : "") + "\"art/dial.svg\"";
        fields += (fields.empty() ? "" : ",") + ("\"" + id + "Lock\": [" + dials + "], \"" + id + "Lockpicture\": [" + pictures + "]");
    }
    w.addPicture("art/dial.svg");
    std::string sources;
    for (int s = 0; s < sounds; ++s) sources += std::string(s ? "," : "") + "\"tick\"";
    w.addSounds({"tick"});
    return R"({"objects": [)" + objects + extra + R"({"name": "Controller", "sounds": [)" + sources +
           R"(], "behaviours": [{"class": "Closet1Manager", "fields": {)" + fields + "}}]}]}";
}

}  // namespace

TEST(Closet1Names, EveryNameTheCodeUsesIsResolvedAtLoad) {
    TestWorld w;
    game::registerGame(w.registry);
    w.writeScene("Whole", controllerScene(w, {}, "", 20));
    w.start("Whole");
    w.frames(1);
    auto& m = *w.obj("Controller").behaviour<Closet1Manager>();
    // Switched off first, so that the handler turning it on can be seen.
    w.obj("perfdoor1").setActive(false);
    m.classInfo().handlers.find("PushBackto1")->second(m);
    EXPECT_TRUE(w.obj("perfdoor1").activeSelf()) << "a route's extra step reaches its object through its handle";

    // One name misspelt in the scene and one sound source short: both listed at load, nothing else.
    w.writeScene("Misspelt", controllerScene(w, {"perfdoor1"}, R"({"name": "perfdoorl"},)", 19));
    // Stays empty if the load does not throw, and the size check then fails before either entry is
    // indexed.
    std::vector<std::string> problems;
    try {
        w.start("Misspelt");
    } catch (const engine::SceneError& e) {
        problems = e.problems();
    }
    // The scene spells perfdoorl with a letter l where the code wants the digit 1. The unknown
    // extra name is not reported; the sound count comes first, then the missing object.
    ASSERT_EQ(problems.size(), 2U) << ::testing::PrintToString(problems);
    EXPECT_NE(problems[0].find("Closet1Manager needs 20 sound sources on its object"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("Closet1Manager.perfdoor1: no object named 'perfdoor1'"), std::string::npos) << problems[1];
}
