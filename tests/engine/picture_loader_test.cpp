// The loader's queue: a picture asked for twice is made once, and what was
// begun before clear() (a new window size) never comes out after it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "engine/render/picture_loader.hpp"

namespace {

// Collects results as they come, trying up to 2000 times with a pause of at least 1 ms. It can
// return fewer than n when the tries run out, and more when one take() hands over several, so
// callers check the size.
std::vector<engine::PictureMade> takeAll(engine::PictureLoader& loader, size_t n) {
    std::vector<engine::PictureMade> all;
    for (int i = 0; i < 2000 && all.size() < n; ++i) {
        for (auto& m : loader.take()) all.push_back(std::move(m));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return all;
}

}  // namespace

TEST(PictureLoader, APictureAskedForTwiceIsMadeOnceAndEachSizeApart) {
    std::atomic<int> makings{0};
    engine::PictureLoader loader([&](const engine::PictureJob& job) {
        // The making runs on another thread than the test, hence the atomic counter.
        ++makings;
        engine::PictureMade m;
        m.job = job;
        m.ok = true;
        return m;
    });
    loader.ask({"a.svg", 10, 10, 1});
    loader.ask({"a.svg", 10, 10, 1});
    loader.ask({"a.svg", 20, 20, 1});
    const auto made = takeAll(loader, 2);
    ASSERT_EQ(made.size(), 2U);
    EXPECT_EQ(made[0].job.width, 10);
    EXPECT_EQ(made[1].job.width, 20);
    EXPECT_EQ(makings.load(), 2);
    EXPECT_TRUE(loader.idle());
}

TEST(PictureLoader, WhatWasBegunBeforeClearIsDropped) {
    std::promise<void> go;
    std::shared_future<void> gate = go.get_future().share();
    std::atomic<bool> begun{false};
    engine::PictureLoader loader([&](const engine::PictureJob& job) {
        if (job.name == "slow.svg") {
            begun = true;
            gate.wait();
        }
        engine::PictureMade m;
        m.job = job;
        m.ok = true;
        return m;
    });
    loader.ask({"slow.svg", 10, 10, 1});
    // clear() must fall while slow.svg is being made, not while it still waits in the queue.
    for (int i = 0; i < 2000 && !begun; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(begun);
    EXPECT_TRUE(loader.asking("slow.svg"));
    loader.ask({"waiting.svg", 10, 10, 1});
    loader.clear();
    // Opened after clear(), so slow.svg finishes as a stale result; until then its making stands
    // still at the gate.
    go.set_value();
    loader.ask({"after.svg", 10, 10, 0.5F});
    const auto made = takeAll(loader, 1);
    ASSERT_EQ(made.size(), 1U);
    EXPECT_EQ(made[0].job.name, "after.svg");
    // Leaves time for a late slow.svg or waiting.svg to turn up, since takeAll stops once it has
    // one result.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(loader.take().empty());
}
