#pragma once
// Line breaking for Japanese and English text, independent of any font: the
// caller measures runs of text. Japanese may break between any two characters
// except where a small kana, the long-vowel mark or closing punctuation would
// start a line or an opening bracket end one, and a last line of one or two
// characters is avoided by balancing the lines. English breaks at spaces and
// after hyphens only; a word wider than the box stays whole.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Width of a run of UTF-8 text, in the same unit as the box width.
using MeasureText = std::function<float(std::string_view)>;

/// The lines of `text` in a box `width` wide. A '\n' always starts a new line.
[[nodiscard]] std::vector<std::string> breakLines(std::string_view text, float width, const MeasureText& measure);

/// What is wrong with `lines` as a layout of `text` (empty when it keeps every rule):
/// a line starting or ending against the rules, a word broken in two, a short last line.
[[nodiscard]] std::vector<std::string> lineBreakProblems(std::string_view text, const std::vector<std::string>& lines);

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
