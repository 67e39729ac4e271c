/*
 * Checks the language table from two sides: how a device's code picks a row, with one fallback for
 * codes that have none, and whether the rows are distinct and their string files complete.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/core/data_files.hpp"
#include "engine/core/languages.hpp"

namespace {

TEST(Languages, TheDeviceLanguageHasItsRowAndEveryOtherReadsTheFallback) {
    // Matching is exact: "JA" does not find the "ja" row and lands on "en", as the empty code
    // does.
    const struct {
        const char* device;
        const char* runs;
    } cases[] = {{"ja", "ja"}, {"en", "en"}, {"fr", "en"}, {"", "en"}, {"JA", "en"}};
    for (const auto& c : cases) EXPECT_EQ(engine::languageForDevice(c.device).code, c.runs) << c.device;
    EXPECT_EQ(engine::findLanguage("de"), nullptr);
    EXPECT_EQ(engine::languageOrFallback("de").code, engine::fallbackLanguage().code);
    EXPECT_EQ(engine::languageOrFallback("ja").code, "ja");
}

TEST(Languages, EveryRowIsDistinctAndHasTheStringsOfTheFallback) {
    const auto strings = [](std::string_view code) {
        return engine::readStringTable(std::filesystem::path(WARDROBE_SOURCE_DATA) / "strings" / (std::string(code) + ".json"));
    };
    const auto fallback = strings(engine::fallbackLanguage().code);
    std::set<std::string_view> codes, suffixes;
    for (const auto& l : engine::kLanguages) {
        EXPECT_TRUE(codes.insert(l.code).second) << l.code;
        EXPECT_TRUE(suffixes.insert(l.fieldSuffix).second) << l.code;
        EXPECT_FALSE(l.phraseBreaks.empty()) << l.code;
        EXPECT_FALSE(l.menuLabel.empty()) << l.code;
        const auto own = strings(l.code);
        // The check runs one way: a key that a language has and the fallback lacks passes
        // unnoticed.
        for (const auto& [key, _] : fallback) EXPECT_TRUE(own.count(key)) << l.code << " has no " << key;
    }
}

}  // namespace
