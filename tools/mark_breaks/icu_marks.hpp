#pragma once
// The break marks of a text (see engine/render/text_layout.hpp) as ICU's line
// breaking finds them, by the locales of the language table
// (engine/core/languages.hpp): a text with kana or kanji by the rules of the
// Japanese face's language (between phrases, and by characters inside them,
// under the strict line rules), any other by the fallback's (between words). Used by the build's marking tool and by the checks.
#include <string>
#include <string_view>

namespace tools {

/// One mark per code point of `text`; throws std::runtime_error when ICU cannot start.
[[nodiscard]] std::string icuBreakMarks(std::string_view text);

}  // namespace tools
