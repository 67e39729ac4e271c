#include "icu_marks.hpp"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/core/languages.hpp"
#include "engine/render/text_layout.hpp"

namespace tools {

namespace {

/// ICU's line breaking for a locale, made once per locale.
icu::BreakIterator& lineBreaker(std::string_view locale) {
    static std::map<std::string, std::unique_ptr<icu::BreakIterator>, std::less<>> made;
    if (auto it = made.find(locale); it != made.end()) return *it->second;
    const std::string name(locale);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createLineInstance(icu::Locale(name.c_str()), status));
    if (U_FAILURE(status) || !it) throw std::runtime_error("ICU has no line breaking for " + name + ": " + u_errorName(status));
    return *made.emplace(name, std::move(it)).first->second;
}

/// The rules a text breaks by: those of the language of the Japanese face for a text with
/// kana or kanji (as the game sets it), the fallback's for any other.
const engine::Language& breakingOf(std::string_view text) {
    if (engine::hasJapanese(text))
        for (const auto& l : engine::kLanguages)
            if (l.face == engine::Face::Japanese) return l;
    return engine::fallbackLanguage();
}

/// Sets `kind` at every code point before which `it` allows a line break.
void markWith(icu::BreakIterator& it, const icu::UnicodeString& u, const std::vector<size_t>& cpAt, char kind, std::string& marks) {
    it.setText(u);
    for (int32_t p = it.next(); p != icu::BreakIterator::DONE; p = it.next())
        if (p > 0 && p < u.length() && marks[cpAt[static_cast<size_t>(p)]] < kind) marks[cpAt[static_cast<size_t>(p)]] = kind;
}

}  // namespace

std::string icuBreakMarks(std::string_view text) {
    const engine::Language& rules = breakingOf(text);
    const icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    // ICU counts UTF-16 units; the marks go by code point.
    std::vector<size_t> cpAt(static_cast<size_t>(u.length()) + 1, 0);
    size_t n = 0;
    for (int32_t i = 0; i < u.length(); i = u.moveIndex32(i, 1)) {
        const int32_t next = u.moveIndex32(i, 1);
        for (int32_t k = i; k < next; ++k) cpAt[static_cast<size_t>(k)] = n;
        ++n;
    }
    cpAt[static_cast<size_t>(u.length())] = n;
    std::string marks(n, engine::kNoBreak);
    if (!rules.characterBreaks.empty()) markWith(lineBreaker(rules.characterBreaks), u, cpAt, engine::kCharBreak, marks);
    markWith(lineBreaker(rules.phraseBreaks), u, cpAt, engine::kPhraseBreak, marks);
    return marks;
}

}  // namespace tools
