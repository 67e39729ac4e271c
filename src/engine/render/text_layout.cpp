#include "engine/render/text_layout.hpp"

#include <algorithm>

namespace engine {

namespace {

bool isSpace(char32_t c) { return c == U' ' || c == U'\t'; }
/// Kana, kanji, CJK and full-width punctuation.
bool isCjk(char32_t c) {
    return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF);
}
/// Punctuation that does not count as a character of a short last line.
bool uncounted(char32_t c) { return std::u32string_view(U"。、，．」』）】！？…・.,!?:;)”’").find(c) != std::u32string_view::npos; }

struct Span {
    size_t begin, end;  // code point indexes, end exclusive, spaces trimmed
};

/// A text, its code points and their marks.
struct Para {
    std::string_view text;
    const std::vector<CodePoint>& cps;
    std::string_view marks;
    const MeasureText& measure;

    [[nodiscard]] std::string bytes(Span s) const {
        if (s.begin >= s.end) return {};
        const size_t a = cps[s.begin].offset;
        const size_t b = cps[s.end - 1].offset + cps[s.end - 1].length;
        return std::string(text.substr(a, b - a));
    }
    [[nodiscard]] Span trimmed(size_t begin, size_t end) const {
        while (begin < end && isSpace(cps[begin].cp)) ++begin;
        while (end > begin && isSpace(cps[end - 1].cp)) --end;
        return {begin, end};
    }
    [[nodiscard]] float width(Span s) const { return measure(bytes(s)); }
    [[nodiscard]] char mark(size_t i) const { return i < marks.size() ? marks[i] : kNoBreak; }
};

/// The phrase that starts at `start`: up to the next phrase break.
Span phraseAt(const Para& p, size_t start, size_t to) {
    size_t end = start + 1;
    while (end < to && p.mark(end) != kPhraseBreak) ++end;
    return p.trimmed(start, std::min(end, to));
}

/// Greedy filling of the paragraph [from, to) in lines `width` wide: as many phrases on a
/// line as fit; a phrase wider than `box` (the real box; balancing tries narrower widths)
/// by characters; a word that cannot break runs on.
std::vector<Span> greedy(const Para& p, size_t from, size_t to, float width, float box) {
    std::vector<Span> out;
    size_t start = from;
    while (start < to && isSpace(p.cps[start].cp)) ++start;
    while (start < to) {
        size_t end = to;
        size_t lastPhrase = start, lastChar = start;
        for (size_t i = start + 1; i <= to; ++i) {
            const Span s = p.trimmed(start, i);
            if (s.end - s.begin > 1 && p.width(s) > width) {
                if (lastPhrase > start) {
                    end = lastPhrase;
                } else if (const bool byChars = p.width(phraseAt(p, start, to)) > box; byChars && lastChar > start) {
                    end = lastChar;
                } else {
                    // Nowhere to break yet: the line runs on to the next place where it may.
                    end = i - 1;
                    while (end < to && (byChars ? p.mark(end) == kNoBreak : p.mark(end) != kPhraseBreak)) ++end;
                    if (end == start) end = std::min(to, start + 1);
                }
                break;
            }
            if (i < to && p.mark(i) == kPhraseBreak) lastPhrase = lastChar = i;
            else if (i < to && p.mark(i) == kCharBreak) lastChar = i;
        }
        out.push_back(p.trimmed(start, end));
        start = end;
        while (start < to && isSpace(p.cps[start].cp)) ++start;
    }
    return out;
}

/// True when a break at `at` falls inside a phrase wider than `box` (there characters may break).
bool insideWidePhrase(const Para& p, size_t at, size_t from, size_t to, float box) {
    size_t a = at;
    while (a > from && p.mark(a) != kPhraseBreak) --a;
    return p.width(phraseAt(p, a, to)) > box;
}

/// A last line of one or two characters, closing punctuation not counted.
bool shortLine(const std::vector<CodePoint>& cps, Span s) {
    int n = 0;
    for (size_t i = s.begin; i < s.end; ++i)
        if (!isSpace(cps[i].cp) && !uncounted(cps[i].cp)) ++n;
    return n <= 2;
}

bool japanese(const std::vector<CodePoint>& cps, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i)
        if ((cps[i].cp >= 0x3040 && cps[i].cp <= 0x30FF) || (cps[i].cp >= 0x3400 && cps[i].cp <= 0x9FFF)) return true;
    return false;
}

std::vector<Span> paragraph(const Para& p, size_t from, size_t to, float width) {
    auto lines = greedy(p, from, to, width, width);
    if (lines.size() < 2 || !japanese(p.cps, from, to) || !shortLine(p.cps, lines.back())) return lines;
    // Balance: the narrowest box that keeps the number of lines moves text down to the last line.
    float lo = 0, hi = width;
    for (int step = 0; step < 16; ++step) {
        const float mid = (lo + hi) / 2;
        if (greedy(p, from, to, mid, width).size() == lines.size()) hi = mid;
        else lo = mid;
    }
    auto balanced = greedy(p, from, to, hi, width);
    if (balanced.size() == lines.size()) lines = std::move(balanced);
    if (!shortLine(p.cps, lines.back())) return lines;
    // Still short (the breaks left no room): pull the end of the line before down, a phrase
    // if one moves, else characters.
    Span& prev = lines[lines.size() - 2];
    const Span last = lines.back();
    for (const char level : {kPhraseBreak, kCharBreak})
        for (size_t at = prev.end; at > prev.begin + 1; --at) {
            if (p.mark(at) != level) continue;
            if (level == kCharBreak && !insideWidePhrase(p, at, from, to, width)) continue;
            const Span moved = p.trimmed(at, last.end);
            if (p.width(moved) > width) break;
            if (shortLine(p.cps, moved)) continue;
            prev = p.trimmed(prev.begin, at);
            lines.back() = moved;
            return lines;
        }
    return lines;
}

}  // namespace

std::vector<CodePoint> decodeUtf8(std::string_view s) {
    std::vector<CodePoint> out;
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        char32_t cp = 0xFFFD;
        if (len == 0 || i + len > s.size()) {
            len = 1;
        } else {
            cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
            for (size_t k = 1; k < len; ++k) {
                const auto t = static_cast<unsigned char>(s[i + k]);
                if ((t >> 6) != 2) {
                    cp = 0xFFFD;
                    len = k;
                    break;
                }
                cp = (cp << 6) | (t & 0x3F);
            }
        }
        out.push_back({cp, i, len});
        i += len;
    }
    return out;
}

bool hasJapanese(std::string_view text) {
    const auto cps = decodeUtf8(text);
    return japanese(cps, 0, cps.size());
}

std::string fallbackBreaks(std::string_view text) {
    const auto cps = decodeUtf8(text);
    std::string marks(cps.size(), kNoBreak);
    for (size_t i = 1; i < cps.size(); ++i) {
        const char32_t a = cps[i - 1].cp, b = cps[i].cp;
        if (isSpace(b) || b == U'\n') continue;
        if (isSpace(a)) marks[i] = kPhraseBreak;
        else if (isCjk(a) && isCjk(b)) marks[i] = kCharBreak;
    }
    return marks;
}

namespace {

/// The marks to go by: the given ones when they fit the text, else the fallback's.
std::string_view usable(std::string_view text, const std::vector<CodePoint>& cps, std::string_view marks, std::string& own) {
    if (marks.size() == cps.size()) return marks;
    own = fallbackBreaks(text);
    return own;
}

}  // namespace

std::vector<std::string> breakLines(std::string_view text, std::string_view marks, float width, const MeasureText& measure) {
    const auto cps = decodeUtf8(text);
    std::string own;
    const Para p{text, cps, usable(text, cps, marks, own), measure};
    std::vector<std::string> out;
    size_t from = 0;
    for (size_t i = 0; i <= cps.size(); ++i) {
        if (i < cps.size() && cps[i].cp != U'\n') continue;
        const auto spans = paragraph(p, from, i, width);
        if (spans.empty()) out.emplace_back();
        for (const Span& s : spans) out.push_back(p.bytes(s));
        from = i + 1;
    }
    return out;
}

std::vector<std::string> breakLines(std::string_view text, float width, const MeasureText& measure) {
    return breakLines(text, {}, width, measure);
}

std::vector<std::string> lineBreakProblems(std::string_view text, std::string_view marks, const std::vector<std::string>& lines,
                                           float width, const MeasureText& measure) {
    std::vector<std::string> problems;
    const auto cps = decodeUtf8(text);
    std::string own;
    const Para p{text, cps, usable(text, cps, marks, own), measure};
    auto quoted = [&](size_t a, size_t b) { return "\"" + p.bytes({a, std::min(b, cps.size())}) + "\""; };
    size_t at = 0;               // code point index in the text
    size_t paraStart = 0;        // where the current paragraph began
    std::vector<Span> placed;    // its lines so far
    auto checkLast = [&](size_t k) {
        if (placed.size() < 2 || !japanese(cps, paraStart, placed.back().end)) return;
        const Span last = placed.back(), before = placed[placed.size() - 2];
        if (!shortLine(cps, last)) return;
        // Unavoidable when the last line is a whole phrase and none of the line before fits with it.
        if (p.mark(last.begin) == kPhraseBreak) {
            size_t q = last.begin - 1;
            while (q > before.begin && p.mark(q) != kPhraseBreak) --q;
            if (q == before.begin || p.width(p.trimmed(q, last.end)) > width) return;
        }
        problems.push_back("the last line \"" + lines[k] + "\" is one or two characters");
    };
    for (size_t k = 0; k < lines.size(); ++k) {
        bool newline = false;
        while (at < cps.size() && (isSpace(cps[at].cp) || cps[at].cp == U'\n')) {
            if (cps[at].cp == U'\n') newline = true;
            ++at;
        }
        if (newline && k > 0) {
            checkLast(k - 1);
            paraStart = at;
            placed.clear();
        }
        const auto lc = decodeUtf8(lines[k]);
        const size_t offset = at < cps.size() ? cps[at].offset : text.size();
        if (text.substr(offset, lines[k].size()) != lines[k]) {
            problems.push_back("line " + std::to_string(k + 1) + " \"" + lines[k] + "\" is not the text that follows");
            return problems;
        }
        if (k > 0 && !newline && !lc.empty()) {
            const std::string between = "lines " + std::to_string(k) + " and " + std::to_string(k + 1);
            if (p.mark(at) == kNoBreak) {
                problems.push_back(between + " break where no line may break: " + quoted(at >= 3 ? at - 3 : 0, at) + " | " +
                                   quoted(at, at + 3));
            } else if (p.mark(at) == kCharBreak) {
                // Inside a phrase: only when the phrase alone is wider than the box.
                size_t a = at;
                while (a > paraStart && p.mark(a) != kPhraseBreak) --a;
                size_t to = at;
                while (to < cps.size() && cps[to].cp != U'\n') ++to;
                const Span phrase = phraseAt(p, a, to);
                if (p.width(phrase) <= width)
                    problems.push_back(between + " split the phrase " + quoted(phrase.begin, phrase.end) + " at " +
                                       quoted(at, phrase.end) + ", though it fits the box");
            }
        }
        placed.push_back({at, at + lc.size()});
        at += lc.size();
    }
    if (!lines.empty()) checkLast(lines.size() - 1);
    return problems;
}

}  // namespace engine
