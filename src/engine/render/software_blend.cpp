#include "engine/render/software_blend.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine {

namespace {

/// The four channels of a pixel, one to each 16-bit quarter of a word: products of a channel
/// and an alpha fit without spilling into the next.
inline std::uint64_t spread(std::uint32_t p) { return (p & 0x00ff00ffULL) | static_cast<std::uint64_t>(p & 0xff00ff00U) << 24; }

/// `s` at alpha `a` (0..255) over `d`: colour s*a + d*(255-a), alpha a + da*(255-a), over 255, rounded.
inline std::uint32_t over(std::uint32_t s, std::uint32_t d, std::uint32_t a) {
    constexpr std::uint64_t kLow = 0x00ff00ff00ff00ffULL;
    std::uint64_t x = (spread(s | 0xff000000U) * a + spread(d) * (255 - a)) + 0x0080008000800080ULL;
    x = ((x + ((x >> 8) & kLow)) >> 8) & kLow;  // round(x / 255) in each quarter
    return static_cast<std::uint32_t>(x) | static_cast<std::uint32_t>(x >> 24);
}

}  // namespace

void blendOpaque(const PixelsIn& src, int x, int y, std::uint8_t alpha, const PixelsOut& out) {
    const int xa = std::max(out.x0, x), xb = std::min(out.x1, x + src.width);
    const int ya = std::max(out.y0, y), yb = std::min(out.y1, y + src.height);
    if (xa >= xb || ya >= yb || alpha == 0) return;
    const auto a = static_cast<std::uint16_t>(alpha), na = static_cast<std::uint16_t>(255 - alpha);
    for (int row = ya; row < yb; ++row) {
        const std::uint32_t* s = src.argb + static_cast<ptrdiff_t>(row - y) * src.pitch + (xa - x);
        std::uint32_t* d = out.argb + static_cast<ptrdiff_t>(row) * out.pitch + xa;
        const int n = xb - xa;
        if (alpha == 255) {
            std::copy(s, s + n, d);
            continue;
        }
        // Byte by byte, the same sum for every channel: the source's alpha is 255, so its alpha
        // byte gives a + da*(1-a). Eight 16-bit lanes at a time once vectorised.
        auto* sb = reinterpret_cast<const std::uint8_t*>(s);
        auto* db = reinterpret_cast<std::uint8_t*>(d);
        for (int i = 0; i < n * 4; ++i) {
            const auto v = static_cast<std::uint16_t>(sb[i] * a + db[i] * na + 128);
            db[i] = static_cast<std::uint8_t>((v + (v >> 8)) >> 8);
        }
    }
}

void fillQuad(const float xs[4], const float ys[4], std::uint32_t argb, const PixelsOut& out) {
    const std::uint32_t a = argb >> 24;
    if (a == 0) return;
    const float top = std::min({ys[0], ys[1], ys[2], ys[3]}), bottom = std::max({ys[0], ys[1], ys[2], ys[3]});
    const int ya = std::max(out.y0, static_cast<int>(std::ceil(top - 0.5F))), yb = std::min(out.y1, static_cast<int>(std::ceil(bottom - 0.5F)));
    for (int y = ya; y < yb; ++y) {
        // Where the row's centre line crosses the edges: a convex quad is crossed at two points.
        const float cy = static_cast<float>(y) + 0.5F;
        float left = 1e30F, right = -1e30F;
        for (int i = 0; i < 4; ++i) {
            const int j = (i + 1) % 4;
            if ((ys[i] <= cy) == (ys[j] <= cy)) continue;
            const float x = xs[i] + (cy - ys[i]) * (xs[j] - xs[i]) / (ys[j] - ys[i]);
            left = std::min(left, x);
            right = std::max(right, x);
        }
        const int xa = std::max(out.x0, static_cast<int>(std::ceil(left - 0.5F))), xb = std::min(out.x1, static_cast<int>(std::ceil(right - 0.5F)));
        std::uint32_t* row = out.argb + static_cast<ptrdiff_t>(y) * out.pitch;
        for (int x = xa; x < xb; ++x) row[x] = a == 255 ? argb : over(argb, row[x], a);
    }
}

namespace {

/// One span of a turned picture's row: screen columns [from, to), the source position at `from`
/// and its step per column, 16.16 fixed point.
template <bool Store>
inline void turnedSpan(const PixelsIn& src, std::uint32_t alpha, std::uint32_t* row, int from, int to, std::int64_t sx, std::int64_t sy,
                       std::int64_t dsx, std::int64_t dsy) {
    const std::uint32_t* px = src.argb;
    const auto pitch = static_cast<ptrdiff_t>(src.pitch);
    const auto maxX = static_cast<std::uint64_t>(src.width) << 16, maxY = static_cast<std::uint64_t>(src.height) << 16;
    // Read turned, the source defeats the memory's own read-ahead (every pixel another row): each
    // pixel asks for the one a few dozen further on, and for the frame's line it writes soon.
    constexpr int kAhead = 64;
    const std::int64_t aheadX = dsx * kAhead, aheadY = dsy * kAhead;
    for (int x = from; x < to; ++x, sx += dsx, sy += dsy) {
        if (const std::int64_t ax = sx + aheadX, ay = sy + aheadY; static_cast<std::uint64_t>(ax) < maxX && static_cast<std::uint64_t>(ay) < maxY)
            __builtin_prefetch(px + (ay >> 16) * pitch + (ax >> 16));
        __builtin_prefetch(row + x + kAhead / 2, 1);
        // Off by a rounding at the very edge: skipped.
        if (static_cast<std::uint64_t>(sx) >= maxX || static_cast<std::uint64_t>(sy) >= maxY) continue;
        const std::uint32_t p = px[(sy >> 16) * pitch + (sx >> 16)];
        if constexpr (Store) {
            row[x] = p;
        } else {
            const std::uint32_t a = ((p >> 24) * alpha + 127) / 255;
            if (a == 255) row[x] = p;
            else if (a != 0) row[x] = over(p, row[x], a);
        }
    }
}

}  // namespace

void drawTurned(const PixelsIn& src, bool opaque, float cx, float cy, float width, float height, float degrees, std::uint8_t alpha,
                const PixelsOut& out) {
    if (src.width <= 0 || src.height <= 0 || width < 1 || height < 1 || alpha == 0) return;
    const double rad = static_cast<double>(degrees) * 3.14159265358979323846 / 180.0;
    const double cs = std::cos(rad), sn = std::sin(rad);
    const double hw = width / 2.0, hh = height / 2.0;
    // Screen to source: turn back by the angle, then scale to the source's pixels.
    const double ux = src.width / static_cast<double>(width), uy = src.height / static_cast<double>(height);
    const double ext = std::abs(hw * cs) + std::abs(hh * sn), eyt = std::abs(hw * sn) + std::abs(hh * cs);
    const int ya = std::max(out.y0, static_cast<int>(std::floor(cy - eyt))), yb = std::min(out.y1, static_cast<int>(std::ceil(cy + eyt)));
    const int xa = std::max(out.x0, static_cast<int>(std::floor(cx - ext))), xb = std::min(out.x1, static_cast<int>(std::ceil(cx + ext)));
    const auto fix = [](double v) { return static_cast<std::int64_t>(std::llround(v * 65536.0)); };
    // One step to the right on screen moves (dsx, dsy) in the source.
    const std::int64_t dsx = fix(cs * ux), dsy = fix(-sn * uy);
    const bool store = opaque && alpha == 255;
    // Rows in bands, each band in columns: a turned picture is read across its rows, and a small
    // square of the screen keeps the source lines it reads in the first-level cache.
    constexpr int kBand = 16, kColumn = 64;
    struct Span {
        int xs = 0, xe = 0;
        std::int64_t sx = 0, sy = 0;  // at xs
    };
    Span spans[kBand];
    for (int band = ya; band < yb; band += kBand) {
        const int rows = std::min(kBand, yb - band);
        int left = out.x1, right = out.x0;
        for (int r = 0; r < rows; ++r) {
            const double rowY = band + r + 0.5 - cy;
            // The span of this row inside the turned rectangle: where 0 <= sx < w and 0 <= sy < h.
            double lo = xa, hi = xb;
            auto clip = [&](double base, double step, double limit) {  // base + step * (x + 0.5 - cx) in [0, limit)
                if (std::abs(step) < 1e-12) {
                    if (base < 0 || base >= limit) hi = lo;
                    return;
                }
                double t0 = (0 - base) / step + cx - 0.5, t1 = (limit - base) / step + cx - 0.5;
                if (t0 > t1) std::swap(t0, t1);
                lo = std::max(lo, std::ceil(t0));
                hi = std::min(hi, std::floor(t1) + 1);
            };
            const double bx = rowY * sn * ux + src.width / 2.0, by = rowY * cs * uy + src.height / 2.0;
            clip(bx, cs * ux, src.width);
            clip(by, -sn * uy, src.height);
            Span& sp = spans[r];
            sp.xs = static_cast<int>(lo);
            sp.xe = std::max(sp.xs, static_cast<int>(hi));
            const double px0 = sp.xs + 0.5 - cx;
            sp.sx = fix(bx + px0 * cs * ux);
            sp.sy = fix(by - px0 * sn * uy);
            if (sp.xe > sp.xs) {
                left = std::min(left, sp.xs);
                right = std::max(right, sp.xe);
            }
        }
        // Nearly unturned, whole rows read along the source's rows already.
        const int column = std::max(1, std::abs(sn) < 0.2 ? right - left : kColumn);
        for (int c = left; c < right; c += column)
            for (int r = 0; r < rows; ++r) {
                const Span& sp = spans[r];
                const int from = std::max(sp.xs, c), to = std::min(sp.xe, c + column);
                if (from >= to) continue;
                const std::int64_t sx = sp.sx + dsx * (from - sp.xs), sy = sp.sy + dsy * (from - sp.xs);
                std::uint32_t* row = out.argb + static_cast<ptrdiff_t>(band + r) * out.pitch;
                if (store) turnedSpan<true>(src, alpha, row, from, to, sx, sy, dsx, dsy);
                else turnedSpan<false>(src, alpha, row, from, to, sx, sy, dsx, dsy);
            }
    }
}

}  // namespace engine
