#pragma once
// The break marks of a text (see engine/render/text_layout.hpp) as ICU's line
// breaking finds them: Japanese between phrases (locale ja@lw=phrase) and by
// characters inside them, both under the strict line rules (lb=strict);
// English between words. Used by the build's marking tool and by the checks.
#include <string>
#include <string_view>

namespace tools {

/// One mark per code point of `text`; throws std::runtime_error when ICU cannot start.
[[nodiscard]] std::string icuBreakMarks(std::string_view text);

}  // namespace tools
