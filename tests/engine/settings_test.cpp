/*
 * Checks how settings loaded from a defaults file and a user file combine: a user file that fails
 * to load changes nothing and logs one error, while a good one overrides key by key.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/data_files.hpp"
#include "engine/core/log.hpp"
#include "test_world.hpp"

namespace {
namespace fs = std::filesystem;

TEST(Settings, BrokenUserFileIsReportedWithItsLineAndTheDefaultsHold) {
    testing_support::TestWorld w;
    const fs::path defaults = w.root / "defaults.json";
    const fs::path user = w.root / "user.json";
    std::ofstream(defaults) << R"({"web": "https://example.org/", "policy": "https://example.org/p"})";
    struct Case {
        const char* name;
        std::string text;
        std::string reported;
    };
    const Case cases[] = {
        {"syntax", "{\n  \"web\": \"https://mine.example/\",\n  \"policy\" \"x\"\n}", user.string() + ":3:"},
        {"not a string", R"({"web": 3})", user.string() + ": \"web\" must be a string"},
        {"not an object", "[1]", user.string() + ": must hold a JSON object"},
        {"number out of range", R"({"web": 1e999})", user.string() + ": holds a value that cannot be read"},
        {"larger than any table", "{\"padding\": \"" + std::string(engine::kMaxTableBytes, 'x') + "\"}",
         user.string() + " is larger than " + std::to_string(engine::kMaxTableBytes) + " bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // load() reads it.
        std::ofstream(user, std::ios::trunc) << c.text;
        engine::LogCapture log;
        engine::Settings settings;
        settings.load(defaults, user);
        // In the syntax case a valid "web" comes before the error, so this also shows that nothing
        // is taken from a half-read file.
        EXPECT_EQ(settings.get("web"), "https://example.org/");
        EXPECT_EQ(settings.get("policy"), "https://example.org/p");
        ASSERT_EQ(log.lines().size(), 1U);
        EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Error);
        // rfind from position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(log.lines()[0].text.rfind("Settings file " + c.reported, 0), 0U) << log.lines()[0].text;
        EXPECT_NE(log.lines()[0].text.find("starting on the default settings"), std::string::npos);
    }
    // A good user file still wins over the defaults.
    std::ofstream(user, std::ios::trunc) << R"({"web": "https://mine.example/"})";
    engine::Settings settings;
    settings.load(defaults, user);
    EXPECT_EQ(settings.get("web"), "https://mine.example/");
    // The user file has no "policy", so the default remains.
    EXPECT_EQ(settings.get("policy"), "https://example.org/p");
}

}  // namespace
