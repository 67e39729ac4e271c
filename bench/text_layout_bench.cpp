// Cost of laying out one text with the real fonts, as a hint page or a card
// does when it first shows: every string of both languages in the hint text's
// box (820 px wide, 52 px type), through the game's layout (break marks from
// the build) and beside it the layout before the marks (rules written by hand).
// A text is laid out once when first drawn, then kept as a picture; the goal
// keeps the texts of a page turn within a small part of one frame.
// Usage: text_layout_bench [DATA_DIR] [ROUNDS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/data_files.hpp"
#include "engine/files/game_files.hpp"
#include "engine/render/font_faces.hpp"
#include "engine/render/game_font.hpp"
#include "old_text_layout.hpp"

namespace {

constexpr float kBoxWidth = 820;
constexpr float kTextSize = 52;
// Four texts of a page turn in an eighth of a 60 Hz frame.
constexpr double kGoalMicroseconds = 500;

template <class F>
double medianMicrosecondsPerText(int rounds, size_t texts, F&& layoutAll) {
    std::vector<double> perText;
    for (int r = 0; r < rounds; ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        layoutAll();
        const auto t1 = std::chrono::steady_clock::now();
        perText.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count() / static_cast<double>(texts));
    }
    std::sort(perText.begin(), perText.end());
    return perText[perText.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const std::string data = argc > 1 ? argv[1] : WARDROBE_DATA_DIR;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 21;
    std::string why;
    auto fonts = engine::loadGameFonts(engine::FolderFiles(data), why);
    if (!fonts) {
        std::fprintf(stderr, "text_layout_bench: %s\n", why.c_str());
        return 1;
    }
    const size_t marked = fonts->breaks.size();
    engine::FontFaces faces(std::move(*fonts));
    bool met = true;
    for (const char* lang : {"ja", "en"}) {
        std::vector<std::string> texts;
        for (const auto& [_, t] : engine::readStringTable(engine::FolderFiles(data), "strings/" + std::string(lang) + ".json"))
            texts.push_back(t);
        faces.setLanguage(lang);
        const int px = static_cast<int>(kTextSize);
        size_t lines = 0;
        auto layoutNew = [&] {
            for (const auto& t : texts) lines += faces.layout(engine::Text{t, kTextSize}, kBoxWidth).size();
        };
        auto layoutOld = [&] {
            for (const auto& t : texts) {
                const bool japanese = engine::hasJapanese(t);
                lines += old_layout::breakLines(t, kBoxWidth, [&](std::string_view s) { return faces.width(s, px, japanese); }).size();
            }
        };
        layoutNew();  // opens the fonts at this size
        const double now = medianMicrosecondsPerText(rounds, texts.size(), layoutNew);
        const double before = medianMicrosecondsPerText(rounds, texts.size(), layoutOld);
        const bool ok = now <= kGoalMicroseconds;
        met = met && ok;
        std::printf("%s, %zu texts (%zu marked by the build): %.0f us per text, before the marks %.0f us (%.2fx)   (goal <= %.0f us: %s)\n",
                    lang, texts.size(), marked, now, before, now / before, kGoalMicroseconds, ok ? "met" : "NOT met");
        if (lines == 0) return 1;  // keeps the work from being optimised away
    }
    return met ? 0 : 1;
}
