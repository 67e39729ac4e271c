#pragma once
// The languages the game runs in, one row each: everything that differs by
// language reads its row here. Adding a language is a row, its strings file
// (strings/CODE.json) and, if no face sets it yet, its font.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The face a language's texts are set in (render/font_faces.hpp).
enum class Face {
    Japanese,  // every text, letters and digits too: they match its kana
    Latin,     // only the texts in it; a text with kana or kanji still takes the Japanese face
};

struct Language {
    std::string_view code;         // the --lang and scenario value, the kept choice, strings/CODE.json
    std::string_view device;       // the device's language that runs the game in this one
    std::string_view fieldSuffix;  // a scene's versions in it: m_text_SUFFIX, m_image_SUFFIX
    Face face;
    // Line breaking, marked at build time: between phrases, and where a phrase may break
    // between characters ("" for none); locales of the break rules.
    std::string_view phraseBreaks;
    std::string_view characterBreaks;
    std::string_view menuLabel;    // its button in the menu names it in itself
    std::array<std::string_view, 2> adKeywords;  // what an ad request says the app is about
};

inline constexpr std::array<Language, 2> kLanguages{{
    {.code = "ja", .device = "ja", .fieldSuffix = "jp", .face = Face::Japanese,
     .phraseBreaks = "ja@lw=phrase;lb=strict", .characterBreaks = "ja@lb=strict", .menuLabel = "日本語",
     .adKeywords = {"ゲーム", "モバイルゲーム"}},
    {.code = "en", .device = "en", .fieldSuffix = "en", .face = Face::Latin,
     .phraseBreaks = "en", .characterBreaks = "", .menuLabel = "English",
     .adKeywords = {"game", "mobile games"}},
}};

/// The language every device language without a row of its own reads (the last row).
[[nodiscard]] constexpr const Language& fallbackLanguage() noexcept { return kLanguages.back(); }
/// The row of `code`; nullptr when the game has none.
[[nodiscard]] const Language* findLanguage(std::string_view code) noexcept;
/// The row of `code`, or the fallback.
[[nodiscard]] const Language& languageOrFallback(std::string_view code) noexcept;
/// The language a device set to `device` runs the game in.
[[nodiscard]] const Language& languageForDevice(std::string_view device) noexcept;
/// Every code, in table order.
[[nodiscard]] std::vector<std::string> languageCodes();

}  // namespace engine
