/*
 * Runs small scenes frame by frame and checks how coroutine sequences and tweens advance with
 * frame time. Two fixtures each write a scene as JSON, start it and run one frame; the tests then
 * start sequences on behaviours and read the results from captured log lines, object state and
 * counts of what is still running. Sixty frames make one second here, so the expected frame
 * numbers follow from the waits. A LogCapture sees lines logged after it is made, so where it
 * stands in a test matters.
 */
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "fixture_behaviours.hpp"
#include "test_world.hpp"

using testing_support::TestWorld;

namespace {

const char* kScene = R"({"objects": [
  {"name": "door"}, {"name": "doorClosed"}, {"name": "lamp"}, {"name": "counter", "text": "x"},
  {"name": "bar", "slider": {"min": 0, "max": 100}},
  {"name": "Ctl", "sounds": ["Cabi", "Click"], "behaviours": [{"class": "Probe"}]}]})";

struct SequenceTest : ::testing::Test {
    void SetUp() override {
        fixture::registerFixture(w.registry);
        w.addSounds({"Cabi", "Click"});
        w.writeScene("T", kScene);
        w.start("T");
        w.frames(1);
    }
    // Looks the behaviour up on every call and dereferences it unchecked, so it needs a current
    // scene in which Ctl carries a Probe.
    fixture::Probe& probe() { return *w.obj("Ctl").behaviour<fixture::Probe>(); }
    TestWorld w;
};

}  // namespace

TEST_F(SequenceTest, ResumesInTheFirstFrameAfterItsWait) {
    probe().Blink();
    w.frames(59);
    EXPECT_TRUE(w.obj("lamp").activeSelf()) << "59 frames are less than a second";
    w.frames(1);
    EXPECT_FALSE(w.obj("lamp").activeSelf());
}

// The runs start at frames 0 and 30 and each waits 60 frames, so they end at frames 60 and 90. A
// shared timer would move one of these.
TEST_F(SequenceTest, OverlappingRunsEachKeepTheirOwnTime) {
    probe().Blink();
    w.frames(30);
    probe().Blink();
    engine::LogCapture log;
    w.frames(30);
    EXPECT_EQ(log.texts(), std::vector<std::string>{"blinked"});
    w.frames(30);
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"blinked", "blinked"}));
    EXPECT_TRUE(w.obj("lamp").activeSelf()) << "two flips";
}

TEST_F(SequenceTest, GoesOnAcrossViewChangesAndEndsWithItsScene) {
    probe().Blink();
    w.obj("door").setActive(false);
    EXPECT_EQ(w.scene().sequencer().running(), 1U);
    w.writeScene("Next", R"({"objects": [{"name": "x"}]})");
    w.engine().loadScene("Next");
    engine::LogCapture log;
    // Twice the one-second wait, so a run that had outlived its scene would have logged by now.
    w.frames(120);
    EXPECT_TRUE(log.texts().empty()) << "a sequence of an unloaded scene must never resume";
}

TEST_F(SequenceTest, TweenEasesOutAndLandsOnTheTarget) {
    probe().Tally();
    w.frames(30);
    const float half = w.obj("bar").slider->value;
    EXPECT_GT(half, 50.0F) << "ease-out: more than half way at half time";
    EXPECT_LT(half, 100.0F);
    w.frames(30);
    EXPECT_FLOAT_EQ(w.obj("bar").slider->value, 100.0F);
    EXPECT_EQ(w.scene().tweens().running(), 0U);
}

namespace {

// Ticks forever; or stops every run of its own from inside one.
class Ticker : public engine::Behaviour {
public:
    // The names given here are the ones startSequence and stopSequence take.
    static void describe(engine::ClassBuilder<Ticker>& c) { c.sequence("tick", &Ticker::tick).sequence("quit", &Ticker::quit); }

private:
    engine::Task tick() {
        for (;;) {
            co_await engine::Wait{0.5F};
            engine::Log::info(object().name() + " tick");
        }
    }
    engine::Task quit() {
        co_await engine::Wait{0.5F};
        // Stopping does not cut off the code already running: the next line still logs, and the
        // run ends at the co_await after it.
        stopSequences();
        engine::Log::info(object().name() + " quits");
        co_await engine::Wait{0.5F};
        engine::Log::info(object().name() + " still here");
    }
};

struct OwnedSequences : ::testing::Test {
    void SetUp() override {
        w.registry.add<Ticker>("Ticker");
        w.writeScene("T", R"({"objects": [{"name": "A", "behaviours": [{"class": "Ticker"}]},
                                          {"name": "B", "behaviours": [{"class": "Ticker"}]}]})");
        w.start("T");
        w.frames(1);
    }
    Ticker& ticker(const char* name) { return *w.obj(name).behaviour<Ticker>(); }
    TestWorld w;
};

}  // namespace

// Both tick at frame 30. A is then stopped, so frames 60 and 90 add two lines from B alone.
TEST_F(OwnedSequences, ABehaviourStopsOnlyItsOwn) {
    ticker("A").startSequence("tick");
    ticker("B").startSequence("tick");
    engine::LogCapture log;
    w.frames(30);
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"A tick", "B tick"}));
    ticker("A").stopSequence("tick");
    w.frames(60);
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"A tick", "B tick", "B tick", "B tick"}));
    auto& seq = w.scene().sequencer();
    EXPECT_EQ(seq.running(&ticker("A")), 0U);
    EXPECT_EQ(seq.running(&ticker("B"), "tick"), 1U);
    EXPECT_THROW(ticker("A").stopSequence("tock"), std::logic_error) << "a misspelt name is a fault, not a silent no-op";
}

TEST_F(OwnedSequences, ASequenceThatStopsItsOwnerEndsAtItsNextWait) {
    ticker("A").startSequence("tick");
    ticker("A").startSequence("quit");
    ticker("B").startSequence("tick");
    engine::LogCapture log;
    w.frames(90);
    // At frame 30 the runs resume in the order they were started: A's tick logs before quit stops
    // it, then B ticks. Frames 60 and 90 belong to B, whose run is the one left.
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"A tick", "A quits", "B tick", "B tick", "B tick"}));
    EXPECT_EQ(w.scene().sequencer().running(), 1U);
}
