#include "icu_marks.hpp"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/render/text_layout.hpp"

namespace tools {

namespace {

std::unique_ptr<icu::BreakIterator> lineBreaker(const char* locale) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createLineInstance(icu::Locale(locale), status));
    if (U_FAILURE(status) || !it) throw std::runtime_error(std::string("ICU has no line breaking for ") + locale + ": " + u_errorName(status));
    return it;
}

/// Sets `kind` at every code point before which `it` allows a line break.
void markWith(icu::BreakIterator& it, const icu::UnicodeString& u, const std::vector<size_t>& cpAt, char kind, std::string& marks) {
    it.setText(u);
    for (int32_t p = it.next(); p != icu::BreakIterator::DONE; p = it.next())
        if (p > 0 && p < u.length() && marks[cpAt[static_cast<size_t>(p)]] < kind) marks[cpAt[static_cast<size_t>(p)]] = kind;
}

}  // namespace

std::string icuBreakMarks(std::string_view text) {
    static const auto phrases = lineBreaker("ja@lw=phrase;lb=strict");
    static const auto characters = lineBreaker("ja@lb=strict");
    static const auto words = lineBreaker("en");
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
    if (engine::hasJapanese(text)) {
        markWith(*characters, u, cpAt, engine::kCharBreak, marks);
        markWith(*phrases, u, cpAt, engine::kPhraseBreak, marks);
    } else {
        markWith(*words, u, cpAt, engine::kPhraseBreak, marks);
    }
    return marks;
}

}  // namespace tools
