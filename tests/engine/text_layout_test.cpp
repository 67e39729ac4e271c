#include "engine/render/text_layout.hpp"

#include <gtest/gtest.h>

#include "engine/core/data_files.hpp"
#include "icu_marks.hpp"

namespace {

using engine::breakLines;
using engine::lineBreakProblems;
using tools::icuBreakMarks;

// One unit per character keeps the cases readable: a width of 5 holds five characters.
float count(std::string_view s) { return static_cast<float>(engine::decodeUtf8(s).size()); }

struct Case {
    const char* text;
    float width;
    std::vector<std::string> lines;
};

TEST(TextLayout, BreaksBetweenPhrasesAndWordsWhereTheBuildMarked) {
    const std::vector<Case> cases = {
        // Between phrases, never inside a word: these splits must not happen.
        {"気になるところをタップすると近くで見られます。", 12, {"気になるところをタップ", "すると近くで見られます。"}},
        {"マッチ箱の模様を見よう。", 5, {"マッチ箱の", "模様を", "見よう。"}},
        {"びんを棚に置きます。", 5, {"びんを棚に", "置きます。"}},
        {"矢印でクローゼットの中を見ます。", 8, {"矢印で", "クローゼットの", "中を見ます。"}},
        {"使う場所をタップ。", 4, {"使う", "場所を", "タップ。"}},
        {"アイテム欄のスチーマーをタップ。", 8, {"アイテム欄の", "スチーマーを", "タップ。"}},
        {"ピンクのドレスにスチーム。", 7, {"ピンクの", "ドレスに", "スチーム。"}},
        // A phrase wider than the box breaks by characters, still by the rules: no small kana,
        // long-vowel mark or closing punctuation starts a line, no opening bracket ends one.
        {"クローゼットの", 4, {"クロー", "ゼットの"}},
        {"ちょっと待ってね", 4, {"ちょっと", "待ってね"}},
        {"コーヒーをどうぞ", 3, {"コー", "ヒーを", "どうぞ"}},
        {"「プライバシー設定」から", 5, {"「プライバ", "シー", "設定」から"}},
        // A one- or two-character last line is balanced away.
        {"三つの時計が水の戸棚の答え。", 12, {"三つの時計が水の", "戸棚の答え。"}},
        {"三つの時計が水の戸棚の答え。\n三つの時計が水の戸棚の答え。", 12,
         {"三つの時計が水の", "戸棚の答え。", "三つの時計が水の", "戸棚の答え。"}},
        // English: at spaces and after hyphens, never inside a word, no balancing.
        {"Tap things to look closer", 12, {"Tap things", "to look", "closer"}},
        {"a well-known place", 8, {"a well-", "known", "place"}},
        {"Supercalifragilistic is", 5, {"Supercalifragilistic", "is"}},
        {"out between its doors…", 10, {"out", "between", "its doors…"}},
        {"ab\ncd", 10, {"ab", "cd"}},
        {"", 10, {""}},
    };
    for (const auto& c : cases) {
        const std::string marks = icuBreakMarks(c.text);
        const auto lines = breakLines(c.text, marks, c.width, count);
        EXPECT_EQ(lines, c.lines) << c.text << " in " << c.width;
        for (const auto& p : lineBreakProblems(c.text, marks, lines, c.width, count)) ADD_FAILURE() << c.text << ": " << p;
    }
}

TEST(TextLayout, UnmarkedTextsBreakAtSpacesAndBetweenKanaWhenTheyMust) {
    const std::vector<Case> cases = {
        {"10 / 16", 3, {"10", "/", "16"}},
        {"あと5秒でとじます", 4, {"あと5秒", "でと", "じます"}},
        {"LOADING... 42%", 8, {"LOADING...", "42%"}},
    };
    for (const auto& c : cases) EXPECT_EQ(breakLines(c.text, c.width, count), c.lines) << c.text << " in " << c.width;
    // Marks that do not fit the text (a stale marks file) count as none.
    EXPECT_EQ(breakLines("10 / 16", "22", 3, count), (std::vector<std::string>{"10", "/", "16"}));
}

TEST(TextLayout, CheckNamesEachBrokenRule) {
    struct Bad {
        const char* text;
        float width;
        std::vector<std::string> lines;
        const char* problem;
    };
    const std::vector<Bad> bad = {
        {"タップしましょう。", 6, {"タップしまし", "ょう。"}, "no line may break"},
        {"あいう「えお」", 4, {"あいう「", "えお」"}, "no line may break"},
        {"クローゼットの模様", 7, {"ク", "ローゼットの", "模様"}, "split the phrase \"クローゼットの\""},
        {"近くで見よう", 4, {"近く", "で見よう"}, "split the phrase \"近くで\""},
        {"三つの時計が水の戸棚の答え。", 12, {"三つの時計が水の戸棚の", "答え。"}, "one or two characters"},
        {"三つの時計が水の戸棚の答え。\nはい", 12, {"三つの時計が水の戸棚の", "答え。", "はい"}, "one or two characters"},
        {"Tap things", 8, {"Tap thi", "ngs"}, "no line may break"},
        {"Tap things", 8, {"Tap", "thongs"}, "not the text"},
    };
    for (const auto& b : bad) {
        const auto problems = lineBreakProblems(b.text, icuBreakMarks(b.text), b.lines, b.width, count);
        ASSERT_FALSE(problems.empty()) << b.text;
        EXPECT_NE(problems.front().find(b.problem), std::string::npos) << b.text << ": " << problems.front();
    }
}

TEST(TextLayout, EveryGameStringKeepsTheRulesAtManyWidths) {
    for (const char* lang : {"ja", "en"}) {
        const auto strings = engine::readStringTable(std::filesystem::path(WARDROBE_SOURCE_DATA) / "strings" / (std::string(lang) + ".json"));
        for (const auto& [key, text] : strings) {
            const std::string marks = icuBreakMarks(text);
            for (float width = 6; width <= 40; width += 1) {
                const auto lines = breakLines(text, marks, width, count);
                for (const auto& p : lineBreakProblems(text, marks, lines, width, count))
                    ADD_FAILURE() << lang << " " << key << " at " << width << ": " << p;
            }
        }
    }
}

}  // namespace
