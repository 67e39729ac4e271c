#include "engine/render/text_layout.hpp"

#include <gtest/gtest.h>

#include "engine/core/data_files.hpp"

namespace {

using engine::breakLines;
using engine::lineBreakProblems;

// One unit per character keeps the cases readable: a width of 5 holds five characters.
float count(std::string_view s) { return static_cast<float>(engine::decodeUtf8(s).size()); }

struct Case {
    const char* text;
    float width;
    std::vector<std::string> lines;
};

TEST(TextLayout, BreaksByTheRulesOfEachLanguage) {
    const std::vector<Case> cases = {
        // Small kana and the long-vowel mark stay with the character before them.
        {"ちょっと待ってね", 5, {"ちょっと", "待ってね"}},
        {"タップしましょう", 5, {"タップしま", "しょう"}},
        {"コーヒーをどうぞ", 3, {"コー", "ヒーを", "どうぞ"}},
        // Closing punctuation does not start a line; an opening bracket does not end one.
        {"あいうえ。かきく", 4, {"あいう", "え。", "かきく"}},
        {"あいう「えお」", 4, {"あいう", "「えお」"}},
        // A one- or two-character last line is balanced away.
        {"あいうえおかきくけこさしす。", 6, {"あいうえお", "かきくけこ", "さしす。"}},
        {"あいうえおかきくます。", 8, {"あいうえおか", "きくます。"}},
        // English: at spaces and after hyphens, never inside a word, no balancing.
        {"Tap things to look closer", 12, {"Tap things", "to look", "closer"}},
        {"a well-known place", 8, {"a well-", "known", "place"}},
        {"Supercalifragilistic is", 5, {"Supercalifragilistic", "is"}},
        {"out between its doors…", 10, {"out", "between", "its doors…"}},
        {"-5 degrees", 3, {"-5", "degrees"}},
        {"ab\ncd", 10, {"ab", "cd"}},
        {"", 10, {""}},
    };
    for (const auto& c : cases) {
        const auto lines = breakLines(c.text, c.width, count);
        EXPECT_EQ(lines, c.lines) << c.text << " in " << c.width;
        for (const auto& p : lineBreakProblems(c.text, lines)) ADD_FAILURE() << c.text << ": " << p;
    }
}

TEST(TextLayout, CheckNamesEachBrokenRule) {
    struct Bad {
        const char* text;
        std::vector<std::string> lines;
        const char* problem;
    };
    const std::vector<Bad> bad = {
        {"タップしましょう。", {"タップしまし", "ょう。"}, "starts with"},
        {"あいう「えお」", {"あいう「", "えお」"}, "opening bracket"},
        {"あいうえおかきくます。", {"あいうえおかきく", "ます。"}, "one or two characters"},
        {"Tap things", {"Tap thi", "ngs"}, "word in two"},
        {"Tap things", {"Tap", "thongs"}, "not the text"},
    };
    for (const auto& b : bad) {
        const auto problems = lineBreakProblems(b.text, b.lines);
        ASSERT_FALSE(problems.empty()) << b.text;
        EXPECT_NE(problems.front().find(b.problem), std::string::npos) << problems.front();
    }
}

TEST(TextLayout, EveryGameStringKeepsTheRulesAtManyWidths) {
    for (const char* lang : {"ja", "en"}) {
        const auto strings = engine::readStringTable(std::filesystem::path(WARDROBE_SOURCE_DATA) / "strings" / (std::string(lang) + ".json"));
        for (const auto& [key, text] : strings)
            for (float width = 6; width <= 40; width += 1) {
                const auto lines = breakLines(text, width, count);
                for (const auto& p : lineBreakProblems(text, lines))
                    // A word longer than the box may stand alone; nothing else may go wrong.
                    ADD_FAILURE() << lang << " " << key << " at " << width << ": " << p;
            }
    }
}

}  // namespace
