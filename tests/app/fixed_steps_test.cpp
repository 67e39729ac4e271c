/*
 * Feeds FixedSteps the times between frames and checks how many steps of 1/60 second it asks for.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game_loop.hpp"

namespace {

// The time between display frames, and the steps each frame runs.
struct Case {
    const char* what;
    // Paired by position with steps: elapsed[i] has to yield steps[i].
    std::vector<double> elapsed;
    std::vector<int> steps;
};

TEST(FixedSteps, AWindowRunsAsManyStepsAsTheTimeThatPassedAtMostATenthOfASecond) {
    constexpr double s = 1.0 / 60.0;
    // At 144 Hz a frame is worth about 0.417 of a step: the sums 0.417, 0.833 and 1.25 give 0, 0,
    // 1, then the 0.25 left over grows to 0.667 and 1.083, giving 0, 1. The 2-second stall is cut
    // to 0.1 second, or six steps, and the rest is dropped.
    const Case cases[] = {
        {"a 60 Hz display", {s, s, s}, {1, 1, 1}},
        {"a 120 Hz display steps every other frame", {s / 2, s / 2, s / 2, s / 2}, {0, 1, 0, 1}},
        {"a 144 Hz display keeps the count of time", {1 / 144.0, 1 / 144.0, 1 / 144.0, 1 / 144.0, 1 / 144.0}, {0, 0, 1, 0, 1}},
        {"a slow frame catches up", {3 * s, s}, {3, 1}},
        {"a stall goes on from now, not in a rush", {2.0, s / 2, s / 2}, {6, 0, 1}},
        {"a clock that went back owes nothing", {-1.0, s}, {0, 1}},
    };
    for (const auto& c : cases) {
        // Part steps carry over between calls, so each case needs its own clock.
        FixedSteps clock;
        std::vector<int> got;
        for (double e : c.elapsed) got.push_back(clock.stepsFor(e, false));
        EXPECT_EQ(got, c.steps) << c.what;
    }
    FixedSteps first;
    EXPECT_EQ(first.stepsFor(0, true), 1) << "the first frame is always drawn";
}

}  // namespace
