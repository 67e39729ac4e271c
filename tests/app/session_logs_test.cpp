/*
 * Runs two logging sessions over an oversized old log, then checks the size and last lines of the
 * logs in the save folder and the full content of the separate log file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "app_options.hpp"
#include "engine/core/log.hpp"
#include "session_logs.hpp"

namespace fs = std::filesystem;

namespace {

std::string lastLineOf(const fs::path& p) {
    std::ifstream in(p);
    std::string line, last;
    while (std::getline(in, line)) last = line;
    return last;
}

}  // namespace

// Sessions far past the bound, after one from a build that kept everything: the save folder
// holds about two bounds of logs, each ending with its newest line, while --log keeps all.
TEST(SessionLogs, TheLogsInTheSaveFolderStayBoundedAndLogFileKeepsEveryLine) {
    const fs::path root = fs::temp_directory_path() / ("session-logs-" + std::to_string(std::random_device{}()));
    const fs::path save = root / "save";
    fs::create_directories(save);
    constexpr auto bound = SessionLogs::kSessionLogBound;
    {
        std::ofstream old(save / "wardrobe.log");
        for (int i = 0; i < 40000; ++i) old << "INFO an older session's line " << i << "\n";
    }
    ASSERT_GT(fs::file_size(save / "wardrobe.log"), 3 * bound);

    Options opt;
    // Lies outside the save folder, so the size sum below does not count it.
    opt.logFile = (root / "all.log").string();
    const std::string line(100, 'x');
    long written = 0;
    for (int session = 0; session < 2; ++session) {
        // Destroyed at the end of each pass, so one session's logs are closed before the next
        // opens them.
        SessionLogs logs;
        ASSERT_TRUE(logs.open(opt, save, "test"));
        // Opening has moved the earlier log here: the oversized old file in session 0, the first
        // session's log in session 1.
        EXPECT_LE(fs::file_size(save / "wardrobe.previous.log"), bound + 100) << "session " << session;
        for (int i = 0; i < 6000; ++i, ++written) engine::Log::info(std::to_string(written) + " " + line);
    }

    std::uintmax_t inSave = 0;
    for (const auto& e : fs::directory_iterator(save)) inSave += e.file_size();
    EXPECT_LE(inSave, 2 * bound + 200);
    EXPECT_EQ(lastLineOf(save / "wardrobe.log"), "INFO " + std::to_string(written - 1) + " " + line);
    // The numbering runs on across sessions, 0 to 11999, so the first session ended with 12000 / 2
    // - 1 = 5999.
    EXPECT_EQ(lastLineOf(save / "wardrobe.previous.log"), "INFO " + std::to_string(written / 2 - 1) + " " + line);

    std::ifstream all(root / "all.log");
    long n = 0;
    // Starting at 0 and reaching 12000 shows that the second session added to this file and did
    // not start it afresh.
    for (std::string l; std::getline(all, l); ++n) ASSERT_EQ(l, "INFO " + std::to_string(n) + " " + line);
    EXPECT_EQ(n, written);
    fs::remove_all(root);
}
