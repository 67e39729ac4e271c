/*
 * Builds the output piece by piece: a printable ASCII byte, a whole UTF-8 sequence measured by
 * utf8Length(), or an escape for one other byte. A piece goes in whole or not at all.
 */
#include "engine/core/printable.hpp"

#include <algorithm>

namespace engine {

namespace {

// Length of the UTF-8 sequence starting at `at`, or 0 when it is not one
// (stray continuation bytes, overlong forms, surrogates, past U+10FFFF).
std::size_t utf8Length(std::string_view s, std::size_t at) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = b(at);
    std::size_t n = 0;
    // Bounds for the second byte, narrowed for some lead bytes: after 0xe0 it must be at least
    // 0xa0, so the overlong e0 80 80 is refused, and after 0xed at most 0x9f, which shuts out
    // surrogates.
    unsigned char lo = 0x80;
    unsigned char hi = 0xbf;
    if (c >= 0xc2 && c <= 0xdf) n = 2;
    else if (c >= 0xe0 && c <= 0xef) {
        n = 3;
        if (c == 0xe0) lo = 0xa0;
        if (c == 0xed) hi = 0x9f;
    } else if (c >= 0xf0 && c <= 0xf4) {
        n = 4;
        if (c == 0xf0) lo = 0x90;
        if (c == 0xf4) hi = 0x8f;
    } else {
        return 0;
    }
    // Checked before the later bytes are read, as the text may end inside a sequence.
    if (at + n > s.size()) return 0;
    if (b(at + 1) < lo || b(at + 1) > hi) return 0;
    for (std::size_t i = 2; i < n; ++i)
        if (b(at + i) < 0x80 || b(at + i) > 0xbf) return 0;
    return n;
}

}  // namespace

std::string printable(std::string_view text, std::size_t maxBytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(std::min(text.size(), maxBytes) + 16);
    std::size_t at = 0;
    while (at < text.size()) {
        const auto c = static_cast<unsigned char>(text[at]);
        std::size_t take = 1;
        std::string piece;
        if (c >= 0x20 && c < 0x7f) {
            piece.assign(1, static_cast<char>(c));
        } else if (c >= 0x80 && (take = utf8Length(text, at)) > 0) {
            piece.assign(text.substr(at, take));
        } else {
            // A failed utf8Length() left this at 0, and the loop would never move on.
            take = 1;
            piece = {'\\', 'x', kHex[c >> 4], kHex[c & 0xf]};
        }
        // The limit counts output bytes, without the closing note. With a limit of 6, two 0x01
        // bytes give one four-byte escape and "1 bytes more".
        if (out.size() + piece.size() > maxBytes) break;
        out += piece;
        at += take;
    }
    if (at < text.size()) out += "... (" + std::to_string(text.size() - at) + " bytes more)";
    return out;
}

}  // namespace engine
