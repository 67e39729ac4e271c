#pragma once
// Small value types shared by the whole engine. Canvas coordinates are pixels
// of the 1080 x 1920 reference canvas, origin top-left, y pointing down.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

inline constexpr float kCanvasWidth = 1080.0F;
inline constexpr float kCanvasHeight = 1920.0F;

struct Vec2 {
    float x = 0;
    float y = 0;
    bool operator==(const Vec2&) const = default;
};

struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;
    bool operator==(const Vec3&) const = default;
};

struct Rect {
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;

    [[nodiscard]] bool contains(Vec2 p) const noexcept { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    [[nodiscard]] Vec2 centre() const noexcept { return {x + w / 2, y + h / 2}; }
    bool operator==(const Rect&) const = default;
};

struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;
    bool operator==(const Color&) const = default;

    /// "#rrggbb" or "#rrggbbaa"; nothing for anything else.
    static std::optional<Color> parse(std::string_view text);
    [[nodiscard]] std::string hex() const;
};

}  // namespace engine
