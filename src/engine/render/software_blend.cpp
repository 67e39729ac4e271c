#include "engine/render/software_blend.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define WARDROBE_GATHER 1
#endif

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
/// and its step per column, 16.16 fixed point; every position lies inside the source.
/// Read turned, the source defeats the memory's own read-ahead (every pixel another row): each
/// pixel asks for the one `ahead` further on in the source (where the next band of rows reads,
/// time enough for the memory to answer), and for the frame's line it writes soon.
struct Ahead {
    std::int64_t x = 0, y = 0;
};

template <bool Store>
inline void turnedSpan(const PixelsIn& src, std::uint32_t alpha, std::uint32_t* row, int from, int to, std::int64_t sx, std::int64_t sy,
                       std::int64_t dsx, std::int64_t dsy, Ahead ahead) {
    const std::uint32_t* px = src.argb;
    const auto pitch = static_cast<ptrdiff_t>(src.pitch);
    const auto maxX = static_cast<std::uint64_t>(src.width) << 16, maxY = static_cast<std::uint64_t>(src.height) << 16;
    for (int x = from; x < to; ++x, sx += dsx, sy += dsy) {
        if (const std::int64_t ax = sx + ahead.x, ay = sy + ahead.y; static_cast<std::uint64_t>(ax) < maxX && static_cast<std::uint64_t>(ay) < maxY)
            __builtin_prefetch(px + (ay >> 16) * pitch + (ax >> 16));
        __builtin_prefetch(row + x + 32, 1);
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

#if defined(WARDROBE_GATHER)
/// Where eight 16.16 positions lie in a picture `pitch` pixels a row.
__attribute__((target("avx2"))) inline __m256i offsetsOf(__m256i x, __m256i y, __m256i pitch) {
    return _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(y, 16), pitch), _mm256_srai_epi32(x, 16));
}

/// A stored span read eight pixels at a time by the processor's own gather, where it has one,
/// asking ahead as `turnedSpan` does for the lines of every other of the eight.
__attribute__((target("avx2"))) void gatheredSpan(const PixelsIn& src, std::uint32_t* row, int from, int to, std::int32_t sx,
                                                  std::int32_t sy, std::int32_t dsx, std::int32_t dsy, Ahead ahead) {
    int x = from;
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i vx = _mm256_add_epi32(_mm256_set1_epi32(sx), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(dsx)));
    __m256i vy = _mm256_add_epi32(_mm256_set1_epi32(sy), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(dsy)));
    const __m256i stepX = _mm256_set1_epi32(8 * dsx), stepY = _mm256_set1_epi32(8 * dsy), pitch = _mm256_set1_epi32(src.pitch);
    const __m256i aheadX = _mm256_set1_epi32(static_cast<std::int32_t>(ahead.x)), aheadY = _mm256_set1_epi32(static_cast<std::int32_t>(ahead.y));
    const __m256i lastX = _mm256_set1_epi32((src.width << 16) - 1), lastY = _mm256_set1_epi32((src.height << 16) - 1), zero = _mm256_setzero_si256();
    alignas(32) std::int32_t wanted[8];
    for (; x + 8 <= to; x += 8) {
        // Further on, held inside the picture.
        const __m256i fx = _mm256_max_epi32(_mm256_min_epi32(_mm256_add_epi32(vx, aheadX), lastX), zero);
        const __m256i fy = _mm256_max_epi32(_mm256_min_epi32(_mm256_add_epi32(vy, aheadY), lastY), zero);
        _mm256_store_si256(reinterpret_cast<__m256i*>(wanted), offsetsOf(fx, fy, pitch));
        for (int i = 0; i < 8; i += 2) __builtin_prefetch(src.argb + wanted[i]);
        __builtin_prefetch(src.argb + wanted[7]);
        __builtin_prefetch(row + x + 32, 1);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + x), _mm256_i32gather_epi32(reinterpret_cast<const int*>(src.argb), offsetsOf(vx, vy, pitch), 4));
        vx = _mm256_add_epi32(vx, stepX);
        vy = _mm256_add_epi32(vy, stepY);
    }
    sx += dsx * (x - from);
    sy += dsy * (x - from);
    for (; x < to; ++x, sx += dsx, sy += dsy) row[x] = src.argb[static_cast<ptrdiff_t>(sy >> 16) * src.pitch + (sx >> 16)];
}
#endif

bool canGather(const PixelsIn& src) {
#if defined(WARDROBE_GATHER)
    static const bool has = __builtin_cpu_supports("avx2");
    // Positions in 16.16 and offsets in 32 bits.
    return has && src.width < 32768 && src.height < 32768 && static_cast<std::int64_t>(src.pitch) * src.height < (std::int64_t{1} << 31);
#else
    (void)src;
    return false;
#endif
}

void storedSpan(bool gather, const PixelsIn& src, std::uint32_t* row, int from, int to, std::int64_t sx, std::int64_t sy, std::int64_t dsx,
                std::int64_t dsy, Ahead ahead) {
#if defined(WARDROBE_GATHER)
    if (gather) {
        gatheredSpan(src, row, from, to, static_cast<std::int32_t>(sx), static_cast<std::int32_t>(sy), static_cast<std::int32_t>(dsx),
                     static_cast<std::int32_t>(dsy), ahead);
        return;
    }
#endif
    (void)gather;
    turnedSpan<true>(src, 255, row, from, to, sx, sy, dsx, dsy, ahead);
}

}  // namespace

TurnedRows turnRows(int srcWidth, int srcHeight, float cx, float cy, float width, float height, float degrees, const PixelsOut& out) {
    TurnedRows t;
    if (srcWidth <= 0 || srcHeight <= 0 || width < 1 || height < 1) return t;
    const double rad = static_cast<double>(degrees) * 3.14159265358979323846 / 180.0;
    const double cs = std::cos(rad), sn = std::sin(rad);
    const double hw = width / 2.0, hh = height / 2.0;
    // Screen to source: turn back by the angle, then scale to the source's pixels.
    const double ux = srcWidth / static_cast<double>(width), uy = srcHeight / static_cast<double>(height);
    const double ext = std::abs(hw * cs) + std::abs(hh * sn), eyt = std::abs(hw * sn) + std::abs(hh * cs);
    const int ya = std::max(out.y0, static_cast<int>(std::floor(cy - eyt))), yb = std::min(out.y1, static_cast<int>(std::ceil(cy + eyt)));
    const int xa = std::max(out.x0, static_cast<int>(std::floor(cx - ext))), xb = std::min(out.x1, static_cast<int>(std::ceil(cx + ext)));
    const auto fix = [](double v) { return static_cast<std::int64_t>(std::llround(v * 65536.0)); };
    // One step to the right on screen moves (stepX, stepY) in the source.
    t.stepX = fix(cs * ux);
    t.stepY = fix(-sn * uy);
    t.downX = fix(sn * ux);
    t.downY = fix(cs * uy);
    t.turn = std::abs(sn);
    const auto maxX = static_cast<std::uint64_t>(srcWidth) << 16, maxY = static_cast<std::uint64_t>(srcHeight) << 16;
    const auto inside = [&](std::int64_t x, std::int64_t y) { return static_cast<std::uint64_t>(x) < maxX && static_cast<std::uint64_t>(y) < maxY; };
    t.top = ya;
    t.rows.resize(static_cast<size_t>(std::max(0, yb - ya)));
    for (int y = ya; y < yb; ++y) {
        const double rowY = y + 0.5 - cy;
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
        const double bx = rowY * sn * ux + srcWidth / 2.0, by = rowY * cs * uy + srcHeight / 2.0;
        clip(bx, cs * ux, srcWidth);
        clip(by, -sn * uy, srcHeight);
        TurnedRows::Row& r = t.rows[static_cast<size_t>(y - ya)];
        r.from = static_cast<int>(lo);
        r.to = std::max(r.from, static_cast<int>(hi));
        const double px0 = r.from + 0.5 - cx;
        r.sx = fix(bx + px0 * cs * ux);
        r.sy = fix(by - px0 * sn * uy);
        // Off by a rounding at the very ends: trimmed, so that every position read lies inside.
        for (; r.from < r.to && !inside(r.sx, r.sy); ++r.from, r.sx += t.stepX, r.sy += t.stepY) {}
        while (r.to > r.from && !inside(r.sx + t.stepX * (r.to - 1 - r.from), r.sy + t.stepY * (r.to - 1 - r.from))) --r.to;
    }
    return t;
}

void drawTurned(const PixelsIn& src, const TurnedRows& turned, bool opaque, std::uint8_t alpha, const PixelsOut& out) {
    if (src.width <= 0 || src.height <= 0 || alpha == 0 || turned.rows.empty()) return;
    const bool store = opaque && alpha == 255, gather = store && canGather(src);
    // Rows in bands, each band in columns: a turned picture is read across its rows, and a small
    // piece of the screen keeps the source lines it reads in the cache. The gather does best on a
    // flatter piece.
    const int bandRows = gather ? 8 : 16, columnWidth = gather ? 128 : 64;
    const Ahead ahead{turned.downX * bandRows, turned.downY * bandRows};
    const int rowsIn = static_cast<int>(turned.rows.size());
    for (int band = 0; band < rowsIn; band += bandRows) {
        const int rows = std::min(bandRows, rowsIn - band);
        int left = out.x1, right = out.x0;
        for (int r = band; r < band + rows; ++r)
            if (const auto& row = turned.rows[static_cast<size_t>(r)]; row.to > row.from) {
                left = std::min(left, row.from);
                right = std::max(right, row.to);
            }
        // Nearly unturned, whole rows read along the source's rows already.
        const int column = std::max(1, turned.turn < 0.2 ? right - left : columnWidth);
        for (int c = left; c < right; c += column)
            for (int r = band; r < band + rows; ++r) {
                const TurnedRows::Row& sp = turned.rows[static_cast<size_t>(r)];
                const int from = std::max(sp.from, c), to = std::min(sp.to, c + column);
                if (from >= to) continue;
                const std::int64_t sx = sp.sx + turned.stepX * (from - sp.from), sy = sp.sy + turned.stepY * (from - sp.from);
                std::uint32_t* line = out.argb + static_cast<ptrdiff_t>(turned.top + r) * out.pitch;
                if (store) storedSpan(gather, src, line, from, to, sx, sy, turned.stepX, turned.stepY, ahead);
                else turnedSpan<false>(src, alpha, line, from, to, sx, sy, turned.stepX, turned.stepY, ahead);
            }
    }
}

void drawTurned(const PixelsIn& src, bool opaque, float cx, float cy, float width, float height, float degrees, std::uint8_t alpha,
                const PixelsOut& out) {
    drawTurned(src, turnRows(src.width, src.height, cx, cy, width, height, degrees, out), opaque, alpha, out);
}

}  // namespace engine
