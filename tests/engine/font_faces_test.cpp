// What the faces take from the game and the build: the language chooses the face
// of a counter, the build's marks decide where lines break, and a broken marks
// file is named while the texts still break by the fallback.
#include "engine/render/font_faces.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/core/log.hpp"
#include "engine/files/game_files.hpp"
#include "engine/render/font_finder.hpp"
#include "engine/render/game_font.hpp"

namespace {

namespace fs = std::filesystem;
constexpr int kPx = 52;

engine::GameFonts installedFonts() {
    std::string why;
    const auto files = engine::findFonts(why);
    if (!files) throw std::runtime_error(why);
    return engine::readFonts(*files);
}

TEST(FontFaces, AJapaneseGameSetsCountersAndDigitsInTheJapaneseFace) {
    engine::FontFaces faces(installedFonts());
    const float latin = faces.width("1 / 16", kPx, false);
    const float japaneseFace = faces.width("1 / 16", kPx, true);
    ASSERT_NE(latin, japaneseFace) << "the two faces should differ";
    faces.setLanguage("ja");
    EXPECT_EQ(faces.width("1 / 16", kPx, false), japaneseFace);
    faces.setLanguage("en");
    EXPECT_EQ(faces.width("1 / 16", kPx, false), latin);
}

TEST(FontFaces, LinesBreakWhereTheBuildMarkedElseByTheFallback) {
    engine::GameFonts fonts = installedFonts();
    fonts.breaks = engine::LineBreaks(std::map<std::string, std::string, std::less<>>{{"あいうえおかきくけこ", "0000020000"}});
    engine::FontFaces faces(std::move(fonts));
    const float sevenWide = faces.width("あいうえおかき", kPx, true) + 1;
    EXPECT_EQ(faces.layout({"あいうえおかきくけこ", kPx}, sevenWide), (std::vector<std::string>{"あいうえお", "かきくけこ"}));
    // Not marked: filled to the box, between any two kana.
    EXPECT_EQ(faces.layout({"かきくけこあいうえお", kPx}, sevenWide), (std::vector<std::string>{"かきくけこあい", "うえお"}));
}

TEST(FontFaces, ABrokenMarksFileIsNamedAndTheFontsStillLoad) {
    const fs::path data = fs::temp_directory_path() / ("wardrobe-marks-" + std::to_string(std::random_device{}()));
    fs::create_directories(data / "strings");
    std::ofstream(data / engine::kLineBreaksFile) << "{\"あい\": ";
    engine::LogCapture log;
    std::string why;
    const auto fonts = engine::loadGameFonts(engine::FolderFiles(data), why);
    fs::remove_all(data);
    ASSERT_TRUE(fonts) << why;
    EXPECT_EQ(fonts->breaks.size(), 0U);
    ASSERT_EQ(log.lines().size(), 1U);
    EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Error);
    EXPECT_NE(log.lines()[0].text.find("line_breaks.json"), std::string::npos) << log.lines()[0].text;
}

}  // namespace
