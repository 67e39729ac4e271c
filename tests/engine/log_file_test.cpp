/*
 * Makes one log write fail through a file size limit and checks that the log counts the loss and
 * recovers with the next write.
 */
#include "engine/core/log_file.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>

#include <sys/resource.h>

#include "test_world.hpp"

namespace {

std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A write that fails once, then the disk has room again.
TEST(LogFile, WritesAgainAfterAFailedWrite) {
    testing_support::TestWorld w;
    const auto path = w.root / "log.txt";
    engine::LogFile file(path);
    std::string error;
    ASSERT_TRUE(file.open(error)) << error;
    file.write(engine::LogLevel::Info, "first");
    {
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        // Passing the size limit raises SIGXFSZ, which by default ends the process; ignored, the
        // write fails with an error instead.
        auto old = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lower = saved;
        lower.rlim_cur = 13;  // "INFO first\n" fits, then two bytes of the next line
        setrlimit(RLIMIT_FSIZE, &lower);
        file.write(engine::LogLevel::Error, "a line the full disk refuses");
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, old);
    }
    EXPECT_EQ(file.lost(), 1);
    file.write(engine::LogLevel::Info, "third");
    EXPECT_EQ(file.lost(), 0);
    // The two bytes "ER" stay and get their line end; the notice then stands in for the refused
    // line, which is not written again.
    EXPECT_EQ(readAll(path), "INFO first\nER\nINFO 1 log line(s) before this one could not be written\nINFO third\n");
}

}  // namespace
