/*
 * Converts colours between hex text and float channels from 0 to 1.
 */
#include "engine/core/math.hpp"

#include <cstdio>

namespace engine {

std::optional<Color> Color::parse(std::string_view text) {
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    // Alpha stays 1 when the text has only six digits: "#ff8000" fills three channels with 1,
    // 128/255 and 0.
    float channels[4] = {1, 1, 1, 1};
    const size_t count = (text.size() - 1) / 2;
    for (size_t i = 0; i < count; ++i) {
        const int hi = nibble(text[1 + 2 * i]);
        const int lo = nibble(text[2 + 2 * i]);
        if (hi < 0 || lo < 0) return std::nullopt;
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0F;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

std::string Color::hex() const {
    // The clamp keeps each value within two hex digits, so '#', eight digits and the closing null
    // just fill the buffer. A channel of 0.5 gives 127.5, rounded to 128 and written as 80.
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0F, 1.0F) * 255.0F)); };
    char buf[10];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", byte(r), byte(g), byte(b), byte(a));
    return buf;
}

}  // namespace engine
