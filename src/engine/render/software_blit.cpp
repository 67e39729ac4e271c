/*
 * Blends fills, pictures and rings into a 32-bit pixel target in place. The three public functions
 * first clip to the target's bounds x0..x1 and y0..y1, ends exclusive, then go row by row. Fills
 * and pictures hand each row to an SSE2 loop where there is one; it returns how many pixels it
 * did, and the scalar loop after it finishes the row. Both round the division by 255 the same way,
 * so a pixel's result does not depend on which loop reached it. Alpha 0 and 255 are handled apart
 * from the blending.
 */
#include "engine/render/software_blit.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

/// x / 255 for two 8.8 products packed in a word, rounded (x + 128 added by the caller).
inline std::uint32_t div255Pair(std::uint32_t x) { return ((x + ((x >> 8) & 0x00ff00ffU)) >> 8) & 0x00ff00ffU; }

/// One pixel `s` (straight alpha `a` 1..254) over `d`.
inline std::uint32_t over(std::uint32_t s, std::uint32_t a, std::uint32_t d) {
    const std::uint32_t inv = 255 - a;
    // Red and blue are blended in one multiplication. The weights a and inv add up to 255, so each
    // half is at most 255 * 255 + 128 = 65153 and cannot carry into its neighbour.
    const std::uint32_t rb = div255Pair((s & 0x00ff00ffU) * a + (d & 0x00ff00ffU) * inv + 0x00800080U);
    // Alpha and green: the source's alpha counts as 255, so the result's is a + da * (1 - a).
    const std::uint32_t ag = div255Pair((((s >> 8) & 0xffU) | 0x00ff0000U) * a + ((d >> 8) & 0x00ff00ffU) * inv + 0x00800080U);
    return rb | (ag << 8);
}

#if defined(__SSE2__)
// Two pixels a register, a channel to a 16-bit lane: four pixels at a time.
inline __m128i div255(__m128i x) { return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8); }

/// n / 4 * 4 pixels of `p` with `colour` over them: each lane d * inv + pre, / 255.
int fillOverWide(std::uint32_t* p, int n, __m128i pre, __m128i inv) {
    const __m128i zero = _mm_setzero_si128();
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        // The bytes are widened to 16-bit lanes first. The low half of each product is enough, as
        // the sum stays below 65536; `pre` already holds the 128 for rounding.
        const __m128i lo = div255(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), inv), pre));
        const __m128i hi = div255(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), inv), pre));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), _mm_packus_epi16(lo, hi));
    }
    return i;
}

/// Two pixels (16-bit lanes) `s` over `d`, alpha scaled by `mod`.
inline __m128i overPair(__m128i s, __m128i d, __m128i mod, bool scaled) {
    const __m128i alphaLanes = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    // Copies each pixel's alpha, lanes 3 and 7, into all four of its lanes. This has to come
    // before the source's alpha lanes are overwritten with 255 below.
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xff), 0xff);
    if (scaled) a = div255(_mm_add_epi16(_mm_mullo_epi16(a, mod), _mm_set1_epi16(128)));
    const __m128i inv = _mm_sub_epi16(_mm_set1_epi16(255), a);
    s = _mm_or_si128(_mm_andnot_si128(alphaLanes, s), alphaLanes);  // the result's alpha: a + da * (1 - a)
    return div255(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, inv)), _mm_set1_epi16(128)));
}

/// Where the wholly opaque pixels from `i` (a multiple of four from it) end, up to `n`.
inline int opaqueRunEnd(const std::uint32_t* s, int i, int n) {
    const __m128i alphaBytes = _mm_set1_epi32(static_cast<int>(0xff000000U));
    const auto solid = [&](__m128i v) { return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(v, alphaBytes), alphaBytes)) == 0xffff; };
    const auto at = [s](int j) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + j)); };
    // ANDs sixteen pixels together, so one that is not opaque clears a bit and ends the loop. The
    // loop of four then finds how far the run really goes; up to three opaque pixels at the end of
    // the row may be left out.
    for (; i + 16 <= n && solid(_mm_and_si128(_mm_and_si128(at(i), at(i + 4)), _mm_and_si128(at(i + 8), at(i + 12)))); i += 16) {}
    for (; i + 4 <= n && solid(at(i)); i += 4) {}
    return i;
}

/// n / 4 * 4 pixels of `s` over `d`; four wholly clear are skipped, runs wholly opaque copied.
int drawOverWide(std::uint32_t* d, const std::uint32_t* s, int n, std::uint8_t alpha, const std::uint32_t* rgb) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i mod = _mm_set1_epi16(alpha);
    const __m128i alphaBytes = _mm_set1_epi32(static_cast<int>(0xff000000U));
    const bool scaled = alpha != 255;
    const __m128i colour = _mm_set1_epi32(rgb ? static_cast<int>(*rgb & 0xffffffU) : 0);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i a = _mm_and_si128(sp, alphaBytes);
        if (rgb) sp = _mm_or_si128(a, colour);
        // Tests the picture's own alpha, taken before `alpha` scales it. A pixel that scaling
        // brings down to 0 still goes through the blend, which gives back the target's value
        // unchanged.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xffff) continue;
        if (!scaled && _mm_movemask_epi8(_mm_cmpeq_epi32(a, alphaBytes)) == 0xffff) {
            // A tinted run cannot be copied from the source, whose colour bytes are not the ones
            // wanted, so the four tinted pixels are stored instead.
            if (rgb) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), sp);
                continue;
            }
            // The inside of a panel or a button: a copy, as fast as the memory.
            const int end = opaqueRunEnd(s, i + 4, n);
            std::memcpy(d + i, s + i, static_cast<size_t>(end - i) * 4);
            // The loop's own step of 4 brings `i` to `end`, the first pixel not copied.
            i = end - 4;
            continue;
        }
        const __m128i dp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const __m128i lo = overPair(_mm_unpacklo_epi8(sp, zero), _mm_unpacklo_epi8(dp, zero), mod, scaled);
        const __m128i hi = overPair(_mm_unpackhi_epi8(sp, zero), _mm_unpackhi_epi8(dp, zero), mod, scaled);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(lo, hi));
    }
    return i;
}
#endif

}  // namespace

void fillOver(const PixelsOut& t, int x, int y, int w, int h, std::uint32_t argb) {
    const int xa = std::max(x, t.x0), xb = std::min(x + w, t.x1), ya = std::max(y, t.y0), yb = std::min(y + h, t.y1);
    const std::uint32_t a = argb >> 24;
    if (xa >= xb || ya >= yb || a == 0) return;
    if (a == 255) {
        // The pitch counts pixels, not bytes, since it is added to a 32-bit pointer. The row
        // offset is widened before multiplying so that it cannot overflow an int.
        for (int row = ya; row < yb; ++row) std::fill_n(t.argb + static_cast<ptrdiff_t>(row) * t.pitch + xa, xb - xa, argb);
        return;
    }
    const std::uint32_t inv = 255 - a;
    // The source's share is the same for every pixel, so it is worked out once with the rounding
    // included. For red 200 at alpha 128 it is 25728; over a red of 100, 100 * 127 is added, and
    // 38428 comes out as 150.
    const std::uint32_t preRb = (argb & 0x00ff00ffU) * a + 0x00800080U;
    const std::uint32_t preAg = (((argb >> 8) & 0xffU) | 0x00ff0000U) * a + 0x00800080U;
#if defined(__SSE2__)
    // The value can reach 64898, more than a short holds as a positive number. Only its bits
    // matter, because the lanes are added and shifted as unsigned.
    auto lane = [a](std::uint32_t c) { return static_cast<short>(c * a + 128); };
    // The arguments run from the highest lane to the lowest: alpha, red, green, blue, twice. That
    // matches the order of the target's bytes once unpacked.
    const __m128i pre = _mm_set_epi16(lane(255), lane((argb >> 16) & 0xff), lane((argb >> 8) & 0xff), lane(argb & 0xff), lane(255),
                                      lane((argb >> 16) & 0xff), lane((argb >> 8) & 0xff), lane(argb & 0xff));
    const __m128i invLanes = _mm_set1_epi16(static_cast<short>(inv));
#endif
    for (int row = ya; row < yb; ++row) {
        std::uint32_t* p = t.argb + static_cast<ptrdiff_t>(row) * t.pitch + xa;
        int i = 0;
#if defined(__SSE2__)
        i = fillOverWide(p, xb - xa, pre, invLanes);
#endif
        for (int n = xb - xa; i < n; ++i) {
            const std::uint32_t d = p[i];
            const std::uint32_t rb = div255Pair((d & 0x00ff00ffU) * inv + preRb);
            const std::uint32_t ag = div255Pair(((d >> 8) & 0x00ff00ffU) * inv + preAg);
            p[i] = rb | (ag << 8);
        }
    }
}

void drawOver(const PixelsOut& t, int x, int y, const Pixels& src, bool opaque, std::uint8_t alpha, const std::uint32_t* rgb) {
    const int xa = std::max(x, t.x0), xb = std::min(x + src.width, t.x1), ya = std::max(y, t.y0), yb = std::min(y + src.height, t.y1);
    if (xa >= xb || ya >= yb || alpha == 0) return;
    const int n = xb - xa;
    for (int row = ya; row < yb; ++row) {
        std::uint32_t* d = t.argb + static_cast<ptrdiff_t>(row) * t.pitch + xa;
        // Source rows lie `width` pixels apart with no padding. Subtracting y and x skips the rows
        // and columns clipped off at the top and left.
        const std::uint32_t* s = src.argb.data() + static_cast<ptrdiff_t>(row - y) * src.width + (xa - x);
        // The flag is taken at its word: with it set wrongly, translucent pixels would be copied
        // without blending.
        if (opaque && alpha == 255 && !rgb) {
            std::memcpy(d, s, static_cast<size_t>(n) * 4);
            continue;
        }
        int i = 0;
#if defined(__SSE2__)
        i = drawOverWide(d, s, n, alpha, rgb);
#endif
        for (; i < n; ++i) {
            const std::uint32_t p = rgb ? (s[i] & 0xff000000U) | (*rgb & 0xffffffU) : s[i];
            std::uint32_t a = p >> 24;
            // The same rounded division by 255 as in the blend: 128 scaled by 128 gives 16512,
            // then 64.
            if (alpha != 255) a = (a * alpha + 128 + ((a * alpha + 128) >> 8)) >> 8;
            if (a == 0) continue;
            // A scaled alpha is 255 only when both factors are, so `p` can be stored as it stands,
            // and `over` gets the 1..254 it needs.
            d[i] = a == 255 ? p : over(p, a, d[i]);
        }
    }
}

void ringOver(const PixelsOut& t, float cx, float cy, float radius, float width, std::uint32_t argb) {
    const float inner = std::max(0.0F, radius - width / 2), outer = radius + width / 2;
    const std::uint32_t a = argb >> 24;
    if (a == 0 || outer <= 0) return;
    // One pixel of margin on each side takes in the smoothed edge, which reaches half a pixel
    // beyond `outer`.
    const int ya = std::max(t.y0, static_cast<int>(std::floor(cy - outer - 1))), yb = std::min(t.y1, static_cast<int>(std::ceil(cy + outer + 1)));
    for (int y = ya; y < yb; ++y) {
        const float dy = static_cast<float>(y) + 0.5F - cy;
        const float out2 = (outer + 1) * (outer + 1) - dy * dy;
        if (out2 <= 0) continue;
        const float xo = std::sqrt(out2);
        // Only the spans left and right of the hole are visited.
        const float in2 = (inner - 1) * (inner - 1) - dy * dy;
        // -1 marks a row that misses the hole. The hole is taken a pixel smaller than `inner` to
        // keep its smoothed edge in the spans; the test for inner > 1 is needed because squaring
        // would hide a negative radius.
        const float xi = inner > 1 && in2 > 0 ? std::sqrt(in2) : -1;
        auto span = [&](float from, float to) {
            const int xa = std::max(t.x0, static_cast<int>(std::floor(from))), xb = std::min(t.x1, static_cast<int>(std::ceil(to)));
            std::uint32_t* row = t.argb + static_cast<ptrdiff_t>(y) * t.pitch;
            for (int x = xa; x < xb; ++x) {
                const float dx = static_cast<float>(x) + 0.5F - cx;
                const float d = std::sqrt(dx * dx + dy * dy);
                // Coverage is a half exactly on an edge and full half a pixel inside. With inner 8
                // and outer 12, a distance of 11.5 gives 1, 12 gives 0.5 and 12.5 gives 0.
                const float cover = std::clamp(std::min(d - inner, outer - d) + 0.5F, 0.0F, 1.0F);
                const auto pa = static_cast<std::uint32_t>(std::lround(static_cast<float>(a) * cover));
                if (pa == 0) continue;
                row[x] = pa == 255 ? argb : over(argb, pa, row[x]);
            }
        };
        if (xi < 0) {
            span(cx - xo, cx + xo);
        } else {
            span(cx - xo, cx - xi);
            span(cx + xi, cx + xo);
        }
    }
}

}  // namespace engine
