#include "engine/core/log_file.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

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

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// A bounded log written far past its bound: it never holds much more than the bound, its
// newest lines are there whole and in order, a first line says lines were dropped, and
// nothing is left beside it. Also when the copy of the newest lines cannot be made.
TEST(LogFile, ABoundedLogKeepsItsNewestLinesWhole) {
    constexpr std::uintmax_t bound = 1000;
    for (const bool copyFails : {false, true}) {
        SCOPED_TRACE(copyFails ? "the copy cannot be made" : "the copy is made");
        testing_support::TestWorld w;
        const auto dir = w.root / "logs";
        std::filesystem::create_directory(dir);
        const auto path = dir / "log.txt";
        if (copyFails) std::filesystem::create_directory(dir / ".log.cut.txt");
        engine::LogFile file(path, bound);
        std::string error;
        ASSERT_TRUE(file.open(error)) << error;
        const std::string pad(40, '.');
        for (int i = 0; i < 400; ++i) {
            file.write(engine::LogLevel::Info, "line " + std::to_string(i) + " " + pad.substr(0, i % 41));
            ASSERT_LE(std::filesystem::file_size(path), bound + 60) << "after line " << i;
        }
        const auto lines = linesOf(readAll(path));
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines.front(), "INFO earlier lines of this log were dropped to keep it small");
        for (std::size_t k = 1; k < lines.size(); ++k) {
            const int n = 400 - static_cast<int>(lines.size() - k);
            EXPECT_EQ(lines[k], "INFO line " + std::to_string(n) + " " + pad.substr(0, n % 41));
        }
        std::size_t names = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++names;
        EXPECT_EQ(names, copyFails ? 2u : 1u);
    }
}

}  // namespace
