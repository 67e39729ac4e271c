// Helper for the store's kill test: sets one flag, waits until the store says it is written,
// says so, then waits to be killed. How soon a step is on disk is the store benchmark's figure;
// here what counts is that a write the store has finished is there after a kill.
// Usage: kill_writer DIR FLAG
// Prints "written" if no error was logged by then, or "failed: ..." otherwise,
// so the test can tell a lost write from a failed one.
#include <cstdio>
#include <string>

#include <unistd.h>

#include "engine/core/log.hpp"
#include "engine/store/progress_store.hpp"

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
    store.waitForWrites();  // and passes on what the write logged

    if (firstError.empty())
        std::fputs("written\n", stdout);
    else
        std::fprintf(stdout, "failed: %s\n", firstError.c_str());
    std::fflush(stdout);
    for (;;) ::pause();
}
