// The build's marking tool on a small data folder: every string and every text
// a scene carries gets ICU's marks, nothing else does, an unchanged file is not
// written again, and a broken scene file is named.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include <sys/wait.h>

#include "engine/core/data_files.hpp"
#include "engine/render/line_breaks.hpp"
#include "icu_marks.hpp"

namespace {

namespace fs = std::filesystem;

// Builds a throwaway data folder for each test, with text in the places the tool must look: two
// string tables, a plain scene text, a text object and a behaviour's fields. Object names, the
// class and the "hint" key are there as strings that must not be marked.
struct MarkBreaks : ::testing::Test {
    void SetUp() override {
        data = fs::temp_directory_path() / ("wardrobe-mark-" + std::to_string(std::random_device{}()));
        fs::create_directories(data / "strings");
        fs::create_directories(data / "scenes");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the tool starts.
        std::ofstream(data / "strings/ja.json") << R"({"hint": "近くで見よう。"})";
        std::ofstream(data / "strings/en.json") << R"({"hint": "Take a closer look."})";
        std::ofstream(data / "scenes/S.json") << R"({"name": "S", "objects": [
            {"name": "lang", "text": "日本語"},
            {"name": "count", "text": {"text": "1 / 5", "size": 40}},
            {"name": "notice", "text": {"key": "hint"}, "behaviours": [{"class": "LocalizeText",
             "fields": {"m_text_jp": "接続されていません", "m_text_en": "Offline"}}]}]})";
    }
    void TearDown() override {
        // With an error code, a failed clean-up does not throw out of the fixture.
        std::error_code ec;
        fs::remove_all(data, ec);
    }
    // Runs the real tool through the shell and returns its exit code; its error output goes to a
    // file that stderrText() reads back for failure messages.
    int run() const {
        const std::string command = std::string(MARK_BREAKS) + " " + data.string() + " 2>" + (data / "stderr.txt").string();
        return WEXITSTATUS(std::system(command.c_str()));
    }
    [[nodiscard]] std::string stderrText() const {
        std::ifstream in(data / "stderr.txt");
        return {std::istreambuf_iterator<char>(in), {}};
    }
    fs::path data;
};

TEST_F(MarkBreaks, MarksEveryStringAndSceneTextOnce) {
    ASSERT_EQ(run(), 0) << stderrText();
    const auto marks = engine::readStringTable(data / engine::kLineBreaksFile);
    std::map<std::string, std::string> expected;
    for (const char* t : {"近くで見よう。", "Take a closer look.", "日本語", "1 / 5", "接続されていません", "Offline"})
        expected[t] = tools::icuBreakMarks(t);
    // Comparing whole maps also catches extra entries, such as an object name that got marked.
    EXPECT_EQ(marks, expected);
    const auto written = fs::last_write_time(data / engine::kLineBreaksFile);
    // Leaves time for a second write to show up as a different timestamp.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(run(), 0) << stderrText();
    EXPECT_EQ(fs::last_write_time(data / engine::kLineBreaksFile), written) << "an unchanged marks file was written again";
}

TEST_F(MarkBreaks, ABrokenSceneFileIsNamed) {
    std::ofstream(data / "scenes/Broken.json") << R"({"objects": [)";
    EXPECT_EQ(run(), 1);
    EXPECT_NE(stderrText().find("Broken.json"), std::string::npos) << stderrText();
    // One unreadable scene means no marks file at all, even though the other files are valid.
    EXPECT_FALSE(fs::exists(data / engine::kLineBreaksFile));
}

}  // namespace
