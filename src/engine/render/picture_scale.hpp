#pragma once
// Pixel work the software renderer would do on every frame, done once instead:
// a prepared picture made smaller for the window's size (area average, so fine
// lines stay).
#include <cstdint>

#include "engine/render/prepared_picture.hpp"

namespace engine {

/// `src` averaged down (or copied up) to `width` x `height`; colours are weighted by alpha, so
/// transparent pixels do not darken the edges. Straight (not premultiplied) ARGB in and out.
[[nodiscard]] Pixels scalePixels(const Pixels& src, int width, int height);

}  // namespace engine
