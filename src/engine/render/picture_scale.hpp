#pragma once
// Pixel work the software renderer would do on every frame, done once instead:
// a prepared picture made the size it is drawn (area average when smaller, so fine
// lines stay; between its two nearest pixels when larger), and a picture turned about its centre straight into the pixels
// it covers.
#include <cstdint>

#include "engine/render/prepared_picture.hpp"

namespace engine {

/// `src` averaged down (or interpolated up) to `width` x `height`; colours are weighted by alpha, so
/// transparent pixels do not darken the edges. Straight (not premultiplied) ARGB in and out.
[[nodiscard]] Pixels scalePixels(const Pixels& src, int width, int height);

/// A picture kept for turning: its pixels in 8 x 8 blocks, so that reading it across its rows
/// (as a turned picture is read) stays within a few cache lines and memory pages.
struct TurnSource {
    int width = 0;
    int height = 0;
    int blocksAcross = 0;
    std::vector<std::uint32_t> blocks;
};
[[nodiscard]] TurnSource turnSource(const Pixels& src);

/// A picture turned by `degrees` (clockwise on screen) about its centre, drawn `width` x `height`
/// with its centre at (`cx`, `cy`) into ARGB pixels `out` (`pitch` pixels a row) and blended over
/// them (source over, `alpha` 0..255 on top), nearest pixel. Only the spans of the rows the turned
/// rectangle covers inside the clip [x0, x1) x [y0, y1) are touched.
void drawTurned(const TurnSource& src, float cx, float cy, float width, float height, float degrees, std::uint8_t alpha,
                std::uint32_t* out, int pitch, int x0, int y0, int x1, int y1);

}  // namespace engine
