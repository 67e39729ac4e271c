#pragma once
// The software renderer's costliest draws, done by our own integer loops
// straight into the target's pixels: a picture faded in (drawn at an alpha
// below full), a blended line, and a turned picture. SDL's blit takes a
// general path for each (several times slower); these take only the cases
// they are given.
// Pixels are ARGB, 8 bits a channel, straight (not premultiplied) alpha.
#include <cstdint>
#include <vector>

namespace engine {

/// Pixels read: `width` x `height`, `pitch` pixels a row.
struct PixelsIn {
    const std::uint32_t* argb = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
};

/// Pixels drawn into, `pitch` pixels a row; only [x0, x1) x [y0, y1) is touched (the clip).
struct PixelsOut {
    std::uint32_t* argb = nullptr;
    int pitch = 0;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

/// `src` unscaled with its top left at (`x`, `y`), blended over `out` at `alpha` (0..255) on top:
/// colour s*a + d*(1-a), alpha a + da*(1-a), rounded. `src` must be opaque (its own alpha is not read).
void blendOpaque(const PixelsIn& src, int x, int y, std::uint8_t alpha, const PixelsOut& out);

/// A convex quad (corners in order, either way round) filled with `argb` (its alpha on top), the
/// pixels whose centres lie inside it: a line of a tap's ripple. SDL's software geometry makes a
/// surface and a blit for every triangle blended.
void fillQuad(const float xs[4], const float ys[4], std::uint32_t argb, const PixelsOut& out);

/// Where a turned picture lands inside a clip: for each row from `top` the columns [from, to) it
/// covers, and the source position at `from` in 16.16 fixed point (inside the source at every
/// column of the span), one column to the right moving (`stepX`, `stepY`) in the source.
struct TurnedRows {
    struct Row {
        int from = 0, to = 0;
        std::int64_t sx = 0, sy = 0;
    };
    int top = 0;
    std::vector<Row> rows;
    std::int64_t stepX = 0, stepY = 0;
    std::int64_t downX = 0, downY = 0;  // one row down
    double turn = 0;  // |sin| of the angle: how far the source's rows run across the screen's
};

/// The rows of a `srcWidth` x `srcHeight` picture turned as `drawTurned` turns it, clipped to `out`'s clip.
TurnedRows turnRows(int srcWidth, int srcHeight, float cx, float cy, float width, float height, float degrees, const PixelsOut& out);

/// `src` drawn into the rows `turnRows` found for it. Opaque at full alpha, every pixel of the
/// rows' spans is written: what was under them need not be put back first.
void drawTurned(const PixelsIn& src, const TurnedRows& rows, bool opaque, std::uint8_t alpha, const PixelsOut& out);

/// `src` turned by `degrees` (clockwise on screen) about its centre, drawn `width` x `height` with
/// its centre at (`cx`, `cy`), nearest pixel, blended over `out` (source over, `alpha` on top).
/// An `opaque` source at full alpha is stored, not blended. Only the spans of the rows the turned
/// rectangle covers are touched.
void drawTurned(const PixelsIn& src, bool opaque, float cx, float cy, float width, float height, float degrees, std::uint8_t alpha,
                const PixelsOut& out);

}  // namespace engine
