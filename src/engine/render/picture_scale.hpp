#pragma once
// Pixel work the software renderer would do on every frame, done once instead:
// a picture made the size it is drawn (area average when smaller, so fine
// lines stay; between its two nearest pixels when larger).
#include <cstdint>

#include "engine/render/prepared_picture.hpp"

namespace engine {

/// `src` averaged down (or interpolated up) to `width` x `height`; colours are weighted by alpha, so
/// transparent pixels do not darken the edges. Straight (not premultiplied) ARGB in and out.
[[nodiscard]] Pixels scalePixels(const Pixels& src, int width, int height);

}  // namespace engine
