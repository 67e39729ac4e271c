#pragma once
// Drawing straight into the pixels of a software target (32-bit, alpha in
// the top byte), for what SDL's software renderer does slowly: a translucent
// fill over the whole canvas (the veil under a close-up), and a picture kept as
// pixels at exactly its size on screen (source over, with an alpha of its own).
// Blending follows SDL's blend mode: colour = src * a + dst * (1 - a), alpha =
// a + dst alpha * (1 - a), in eighths of a 255th at most.
#include <cstdint>

#include "engine/render/prepared_picture.hpp"
#include "engine/render/software_blend.hpp"

namespace engine {

/// The rect [x, x + w) x [y, y + h) filled with `argb` (its alpha 0..255) over what is there.
void fillOver(const PixelsOut& target, int x, int y, int w, int h, std::uint32_t argb);

/// `src` with its top-left at (x, y), over what is there, its alpha scaled by `alpha` (0..255);
/// `opaque`: every pixel of it is, so at full alpha it is a copy. With `rgb`, every pixel is that
/// colour (letters drawn white, tinted as they are drawn) and only its alpha is the picture's.
void drawOver(const PixelsOut& target, int x, int y, const Pixels& src, bool opaque, std::uint8_t alpha, const std::uint32_t* rgb = nullptr);

/// A ring (its centre line `radius` from (cx, cy), `width` across) in `argb`, over what is there,
/// its edges smoothed over a pixel.
void ringOver(const PixelsOut& target, float cx, float cy, float radius, float width, std::uint32_t argb);

}  // namespace engine
