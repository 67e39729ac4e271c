#include "engine/store/background_writer.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/store/progress_store.hpp"
#include "engine/store/save_format.hpp"
#include "store_test_files.hpp"

namespace {
using engine::BackgroundWriter;
using Kind = BackgroundWriter::Kind;
using namespace std::chrono_literals;

// What ran, in order; jobs run on the writer's thread, the test reads on its own.
class Ran {
public:
    BackgroundWriter::Job job(std::string name) {
        return [this, name] {
            const std::lock_guard lock(mutex_);
            names_.push_back(name);
        };
    }
    std::vector<std::string> names() {
        const std::lock_guard lock(mutex_);
        return names_;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> names_;
};

#if WARDROBE_SAVE_THREAD

// Steps pile up while a slow write runs: of each run of waiting steps only the newest is
// written, a kept one (a deletion) is never dropped, and wait() comes back after all of it.
TEST(BackgroundWriter, NewestWaitingStepWinsInOrderAndWaitMeansWritten) {
    Ran ran;
    std::promise<void> gate;
    std::shared_future<void> open = gate.get_future().share();
    BackgroundWriter writer;
    std::promise<void> started;
    writer.hand([&, open] {
        started.set_value();
        open.wait();
        std::this_thread::sleep_for(20ms);  // still busy when wait() is called
        ran.job("slow")();
    }, Kind::Replaceable);
    started.get_future().wait();
    for (const char* n : {"a", "b", "c"}) writer.hand(ran.job(n), Kind::Replaceable);
    writer.hand(ran.job("delete"), Kind::Kept);
    for (const char* n : {"d", "e"}) writer.hand(ran.job(n), Kind::Replaceable);
    gate.set_value();
    writer.wait();
    EXPECT_EQ(ran.names(), (std::vector<std::string>{"slow", "c", "delete", "e"}));
}

// Closing waits for the write under way and for the last one handed over.
TEST(BackgroundWriter, ClosingWritesWhatIsStillWaiting) {
    Ran ran;
    {
        BackgroundWriter writer;
        writer.hand([&] {
            std::this_thread::sleep_for(30ms);
            ran.job("slow")();
        }, Kind::Replaceable);
        writer.hand(ran.job("delete"), Kind::Kept);
        writer.hand(ran.job("last"), Kind::Replaceable);
    }
    EXPECT_EQ(ran.names(), (std::vector<std::string>{"slow", "delete", "last"}));
}

#endif

using StoreWrites = store_test::TempFolderTest;

// Steps as fast as a frame can make them: every save that reaches the disk holds every step
// before it (none is written after a newer one), and the last holds them all.
TEST_F(StoreWrites, WritesFollowTheOrderOfTheSteps) {
    std::mutex mutex;
    std::vector<std::size_t> flagsPerWrite;
    engine::ProgressStore::watchWrites([&](const std::filesystem::path&, std::string_view bytes) {
        std::string problem;
        const auto contents = engine::decodeSave(bytes, problem);
        ASSERT_TRUE(contents) << problem;
        // Steps set F000, F001, ... in turn: a save holds a run of them from the first.
        std::size_t n = 0;
        while (contents->flags.count("F" + std::string(3 - std::to_string(n).size(), '0') + std::to_string(n))) ++n;
        EXPECT_EQ(n, contents->flags.size()) << "a save with a step but not one before it";
        const std::lock_guard lock(mutex);
        flagsPerWrite.push_back(n);
    });
    constexpr std::size_t kSteps = 300;
    {
        engine::ProgressStore store(root_);
        for (std::size_t i = 0; i < kSteps; ++i) {
            const std::string n = std::to_string(i);
            store.setFlagWithSnapshot("F" + std::string(3 - n.size(), '0') + n, {{"Room/Step" + n, true}});
            if (i % 30 == 0) std::this_thread::sleep_for(2ms);  // some land one by one, some pile up
        }
    }
    engine::ProgressStore::watchWrites({});
    ASSERT_FALSE(flagsPerWrite.empty());
    for (std::size_t i = 1; i < flagsPerWrite.size(); ++i) EXPECT_LT(flagsPerWrite[i - 1], flagsPerWrite[i]) << "write " << i;
    EXPECT_EQ(flagsPerWrite.back(), kSteps);
    const engine::ProgressStore again(root_);
    EXPECT_EQ(again.keys().size(), kSteps);
    EXPECT_EQ(again.snapshot(), (std::map<std::string, bool>{{"Room/Step" + std::to_string(kSteps - 1), true}}));
}

}  // namespace
