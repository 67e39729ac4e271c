// The line breaking the game used before the build marked its texts: every
// break opportunity and the classes behind the rules written by hand. Kept
// only so text_layout_bench can measure the layout beside it.
#include "old_text_layout.hpp"

#include <algorithm>

namespace old_layout {

using engine::CodePoint;
using engine::decodeUtf8;
using engine::MeasureText;

namespace {

constexpr std::u32string_view kSmallKana = U"ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮ";
constexpr std::u32string_view kClosing = U"。、，．」』）】！？…・.,!?:;)”’";
constexpr std::u32string_view kOpening = U"「『（【(“‘";

bool in(std::u32string_view set, char32_t c) { return set.find(c) != std::u32string_view::npos; }
bool isSpace(char32_t c) { return c == U' ' || c == U'\t'; }
bool isClosing(char32_t c) { return in(kClosing, c); }
/// Characters that may not start a line.
bool noStart(char32_t c) { return in(kSmallKana, c) || c == U'ー' || isClosing(c); }
/// Characters that may not end a line.
bool noEnd(char32_t c) { return in(kOpening, c); }
/// Characters between which Japanese may break: kana, kanji, CJK and full-width punctuation.
bool isCjk(char32_t c) {
    return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF);
}
bool isWordChar(char32_t c) { return !isSpace(c) && !isCjk(c) && c != U'\n'; }
bool isHyphen(char32_t c) { return c == U'-' || c == U'\u2010'; }

/// May a line break between cps[i-1] and cps[i]?
bool breakBefore(const std::vector<CodePoint>& cps, size_t i) {
    const char32_t a = cps[i - 1].cp, b = cps[i].cp;
    if (isSpace(b)) return false;  // break after the spaces, never before them
    if (isSpace(a)) return true;
    if (noStart(b) || noEnd(a)) return false;
    if (isHyphen(a)) return i >= 2 && isWordChar(cps[i - 2].cp) && isWordChar(b);
    return isCjk(a) || isCjk(b);
}

struct Span {
    size_t begin, end;  // code point indexes, end exclusive, spaces trimmed
};

std::string bytes(std::string_view text, const std::vector<CodePoint>& cps, Span s) {
    if (s.begin >= s.end) return {};
    const size_t a = cps[s.begin].offset;
    const size_t b = cps[s.end - 1].offset + cps[s.end - 1].length;
    return std::string(text.substr(a, b - a));
}

Span trimmed(const std::vector<CodePoint>& cps, size_t begin, size_t end) {
    while (begin < end && isSpace(cps[begin].cp)) ++begin;
    while (end > begin && isSpace(cps[end - 1].cp)) --end;
    return {begin, end};
}

/// Greedy filling of one paragraph [from, to).
std::vector<Span> greedy(std::string_view text, const std::vector<CodePoint>& cps, size_t from, size_t to, float width,
                         const MeasureText& measure) {
    std::vector<Span> out;
    size_t start = from;
    while (start < to && isSpace(cps[start].cp)) ++start;
    while (start < to) {
        size_t end = to;
        size_t lastBreak = start;
        for (size_t i = start + 1; i <= to; ++i) {
            const Span s = trimmed(cps, start, i);
            if (s.end - s.begin > 1 && measure(bytes(text, cps, s)) > width) {
                if (lastBreak > start) {
                    end = lastBreak;
                } else {
                    // Nowhere to break yet: the line runs on to the next place where it may.
                    end = i - 1;
                    while (end < to && !breakBefore(cps, end)) ++end;
                    if (end == start) end = std::min(to, start + 1);
                }
                break;
            }
            if (i < to && breakBefore(cps, i)) lastBreak = i;
        }
        out.push_back(trimmed(cps, start, end));
        start = end;
        while (start < to && isSpace(cps[start].cp)) ++start;
    }
    return out;
}

/// A last line of one or two characters, closing punctuation not counted.
bool shortLine(const std::vector<CodePoint>& cps, Span s) {
    int n = 0;
    for (size_t i = s.begin; i < s.end; ++i)
        if (!isSpace(cps[i].cp) && !isClosing(cps[i].cp)) ++n;
    return n <= 2;
}

bool japanese(const std::vector<CodePoint>& cps, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i)
        if ((cps[i].cp >= 0x3040 && cps[i].cp <= 0x30FF) || (cps[i].cp >= 0x3400 && cps[i].cp <= 0x9FFF)) return true;
    return false;
}

std::vector<Span> paragraph(std::string_view text, const std::vector<CodePoint>& cps, size_t from, size_t to, float width,
                            const MeasureText& measure) {
    auto lines = greedy(text, cps, from, to, width, measure);
    if (lines.size() < 2 || !japanese(cps, from, to) || !shortLine(cps, lines.back())) return lines;
    // Balance: the narrowest box that keeps the number of lines moves text down to the last line.
    float lo = 0, hi = width;
    for (int step = 0; step < 16; ++step) {
        const float mid = (lo + hi) / 2;
        if (greedy(text, cps, from, to, mid, measure).size() == lines.size()) hi = mid;
        else lo = mid;
    }
    auto balanced = greedy(text, cps, from, to, hi, measure);
    if (balanced.size() == lines.size()) lines = std::move(balanced);
    if (!shortLine(cps, lines.back())) return lines;
    // Still short (the breaks left no room): pull the end of the line before down.
    Span& prev = lines[lines.size() - 2];
    const Span last = lines.back();
    for (size_t p = prev.end; p > prev.begin + 1; --p) {
        if (!breakBefore(cps, p)) continue;
        const Span moved = trimmed(cps, p, last.end);
        if (measure(bytes(text, cps, moved)) > width) break;
        if (shortLine(cps, moved)) continue;
        prev = trimmed(cps, prev.begin, p);
        lines.back() = moved;
        break;
    }
    return lines;
}

}  // namespace

std::vector<std::string> breakLines(std::string_view text, float width, const MeasureText& measure) {
    const auto cps = decodeUtf8(text);
    std::vector<std::string> out;
    size_t from = 0;
    for (size_t i = 0; i <= cps.size(); ++i) {
        if (i < cps.size() && cps[i].cp != U'\n') continue;
        const auto spans = paragraph(text, cps, from, i, width, measure);
        if (spans.empty()) out.emplace_back();
        for (const Span& s : spans) out.push_back(bytes(text, cps, s));
        from = i + 1;
    }
    return out;
}

}  // namespace old_layout
