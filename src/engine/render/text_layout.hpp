#pragma once
// Line breaking for Japanese and English text, independent of any font: the
// caller measures runs of text. Where a line may break comes with the text as
// marks, one per code point (the build marks every game text, see LineBreaks):
// Japanese breaks between phrases, and inside a phrase by characters only where
// the phrase alone is wider than the box; English breaks between words. A last
// Japanese line of one or two characters is avoided by balancing the lines.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Width of a run of UTF-8 text, in the same unit as the box width.
using MeasureText = std::function<float(std::string_view)>;

/// Marks of a text, one per code point: may a line break before it?
inline constexpr char kNoBreak = '0';
inline constexpr char kCharBreak = '1';    // only inside a phrase too wide for its box
inline constexpr char kPhraseBreak = '2';  // between phrases or words

/// Marks for a text the build did not mark (a text made while the game runs, like "1 / 16"):
/// after spaces, and between two kana or kanji when nothing else fits.
[[nodiscard]] std::string fallbackBreaks(std::string_view text);

/// The lines of `text` in a box `width` wide, breaking where `marks` allow (marks of the
/// wrong length count as none given: the fallback's are used). A '\n' always starts a new line.
[[nodiscard]] std::vector<std::string> breakLines(std::string_view text, std::string_view marks, float width,
                                                  const MeasureText& measure);
/// The same with the fallback's marks.
[[nodiscard]] std::vector<std::string> breakLines(std::string_view text, float width, const MeasureText& measure);

/// What is wrong with `lines` as a layout of `text` in a box `width` wide, judged by `marks`
/// (empty when it keeps every rule): a break where none may be, a phrase split that fits
/// the box on its own, a short last Japanese line.
[[nodiscard]] std::vector<std::string> lineBreakProblems(std::string_view text, std::string_view marks,
                                                         const std::vector<std::string>& lines, float width,
                                                         const MeasureText& measure);

/// True when the text holds kana or kanji (laid out and drawn as Japanese).
[[nodiscard]] bool hasJapanese(std::string_view text);

/// Code points of UTF-8 text with their byte offsets; a bad byte reads as U+FFFD.
struct CodePoint {
    char32_t cp;
    size_t offset;
    size_t length;
};
[[nodiscard]] std::vector<CodePoint> decodeUtf8(std::string_view text);

}  // namespace engine
