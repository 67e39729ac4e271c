// Helper for the store's kill test: sets one flag, lets one frame's time pass
// (the most a step may take to be on disk), says so, then waits to be killed.
// Usage: kill_writer DIR FLAG
// Prints "written" if no error was logged by then, or "failed: ..." otherwise,
// so the test can tell a lost write from a failed one.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include <unistd.h>

#include "engine/core/log.hpp"
#include "engine/store/progress_store.hpp"

namespace {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Every step of a write runs several times slower under the sanitizers.
constexpr std::chrono::milliseconds kFrame{4 * 17};
#else
constexpr std::chrono::milliseconds kFrame{17};
#endif
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DIR FLAG\n", argv[0]);
        return 2;
    }
    std::string firstError;
    engine::Log::addSink([&](engine::LogLevel level, const std::string& text) {
        std::fprintf(stderr, "%s\n", text.c_str());
        if (level == engine::LogLevel::Error && firstError.empty()) firstError = text;
    });

    engine::ProgressStore store(argv[1]);
    store.setFlag(argv[2]);
    std::this_thread::sleep_for(kFrame);
    store.poll();  // never waits: only what the writer logged so far

    if (firstError.empty())
        std::fputs("written\n", stdout);
    else
        std::fprintf(stdout, "failed: %s\n", firstError.c_str());
    std::fflush(stdout);
    for (;;) ::pause();
}
