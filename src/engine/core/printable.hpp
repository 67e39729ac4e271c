#pragma once
// Text from outside (a damaged file, a scenario line) made fit for one log or
// error line: control bytes and bytes that are not UTF-8 are written as \xNN,
// and a long text is cut, saying how much was left out.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

constexpr std::size_t kPrintableLength = 200;

/// Valid UTF-8 stays as it is; a cut never splits a character.
[[nodiscard]] std::string printable(std::string_view text, std::size_t maxBytes = kPrintableLength);

}  // namespace engine
