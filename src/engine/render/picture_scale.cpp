/*
 * Resizes a picture by weighted sums in integer arithmetic, one axis at a time. taps() works out
 * once per axis which source pixels feed each output pixel, and blend() applies one such entry
 * along a row or a column. scalePixels premultiplies a picture with transparency, runs both passes
 * through mid, then divides the alpha out again. All of it relies on the weights of an output
 * pixel summing to 256.
 */
#include "engine/render/picture_scale.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

/// For each of `outN` output pixels, the source pixels it covers and their weights (summing to 256).
struct Taps {
    // Holds outN + 1 entries: output pixel o owns the taps from first[o] up to, not including,
    // first[o + 1].
    std::vector<int> first;   // per output pixel: index into from/weight
    std::vector<int> from;
    std::vector<std::uint32_t> weight;
};

Taps taps(int inN, int outN) {
    Taps t;
    t.first.reserve(static_cast<size_t>(outN) + 1);
    const double ratio = static_cast<double>(inN) / outN;
    for (int o = 0; o < outN; ++o) {
        t.first.push_back(static_cast<int>(t.from.size()));
        const double a = o * ratio, b = (o + 1) * ratio;
        if (ratio < 1) {  // growing: between the two nearest source pixels, so edges stay smooth
            // Pixel centres are lined up, and the clamp holds the borders. Two pixels grown to
            // four sit at 0, 0.25, 0.75 and 1, so the second output takes weights 192 and 64.
            const double at = std::clamp((o + 0.5) * ratio - 0.5, 0.0, static_cast<double>(inN - 1));
            const int s = static_cast<int>(at);
            const auto w = static_cast<std::uint32_t>(std::lround((at - s) * 256));
            t.from.push_back(s);
            t.weight.push_back(256 - w);
            if (w > 0) {
                t.from.push_back(std::min(inN - 1, s + 1));
                t.weight.push_back(w);
            }
            continue;
        }
        // What remains of the 256. Capping each weight by it stops rounding up from passing the
        // sum. Three pixels shrunk to two: the first output takes 171 of pixel 0 and 85 of pixel
        // 1.
        std::uint32_t left = 256;
        for (int s = static_cast<int>(a); s < inN && s < b && left > 0; ++s) {
            const double cover = std::min<double>(b, s + 1) - std::max<double>(a, s);
            const auto w = std::min(left, static_cast<std::uint32_t>(std::lround(cover / ratio * 256)));
            if (w == 0) continue;
            left -= w;
            t.from.push_back(s);
            t.weight.push_back(w);
        }
        // Rounding down can leave a remainder, which the last tap gets: five pixels into one give
        // 51 each, 255 together, so the last becomes 52. Above 512 source pixels per output each
        // weight rounds to 0, and one pixel takes all 256.
        if (left) {
            if (t.weight.size() == static_cast<size_t>(t.first.back())) {  // nothing taken: the nearest
                t.from.push_back(std::min(inN - 1, static_cast<int>(a)));
                t.weight.push_back(0);
            }
            t.weight.back() += left;
        }
    }
    t.first.push_back(static_cast<int>(t.from.size()));
    return t;
}

/// Sum of weight x pixel over the taps, two 8-bit channels to a 32-bit word (weights sum to 256).
inline std::uint32_t blend(const std::uint32_t* px, size_t stride, const Taps& t, int o) {
    // Each channel has a 16-bit lane. The largest sum, 255 * 256 + 128 = 65408, still fits, so
    // nothing carries into the neighbouring channel.
    std::uint32_t rb = 0x00800080, ag = 0x00800080;  // rounding
    for (int k = t.first[static_cast<size_t>(o)]; k < t.first[static_cast<size_t>(o) + 1]; ++k) {
        const std::uint32_t p = px[static_cast<size_t>(t.from[static_cast<size_t>(k)]) * stride];
        const std::uint32_t w = t.weight[static_cast<size_t>(k)];
        rb += (p & 0x00ff00ff) * w;
        ag += ((p >> 8) & 0x00ff00ff) * w;
    }
    return ((rb >> 8) & 0x00ff00ff) | (ag & 0xff00ff00);
}

}  // namespace

Pixels scalePixels(const Pixels& src, int width, int height) {
    Pixels out;
    out.width = std::max(1, width);
    out.height = std::max(1, height);
    const int sw = src.width, sh = src.height, dw = out.width, dh = out.height;
    const Taps tx = taps(sw, dw), ty = taps(sh, dh);
    // Colours weighted by alpha (premultiplied) while averaged, so clear pixels do not darken edges.
    const bool opaque = src.opaque();
    std::vector<std::uint32_t> pre;
    const std::uint32_t* in = src.argb.data();
    if (!opaque) {
        pre.resize(src.argb.size());
        for (size_t i = 0; i < pre.size(); ++i) {
            const std::uint32_t p = src.argb[i], a = p >> 24;
            // x * a / 255, rounded, two channels at once.
            std::uint32_t rb = (p & 0x00ff00ff) * a + 0x00800080;
            // Adding the high byte back stands in for the division by 255: 200 at alpha 128 gives
            // 25728 with the rounding, plus 100 is 25828, and the shift leaves 100.
            rb = (rb + ((rb >> 8) & 0x00ff00ff)) >> 8 & 0x00ff00ff;
            std::uint32_t g = ((p >> 8) & 0xff) * a + 0x80;
            g = (g + (g >> 8)) >> 8 & 0xff;
            pre[i] = a << 24 | rb | g << 8;
        }
        in = pre.data();
    }
    // Rows across first, then columns down.
    std::vector<std::uint32_t> mid(static_cast<size_t>(dw) * static_cast<size_t>(sh));
    for (int y = 0; y < sh; ++y) {
        const std::uint32_t* row = in + static_cast<size_t>(y) * static_cast<size_t>(sw);
        std::uint32_t* m = mid.data() + static_cast<size_t>(y) * static_cast<size_t>(dw);
        for (int x = 0; x < dw; ++x) m[x] = blend(row, 1, tx, x);
    }
    out.argb.resize(static_cast<size_t>(dw) * static_cast<size_t>(dh));
    for (int y = 0; y < dh; ++y) {
        std::uint32_t* o = out.argb.data() + static_cast<size_t>(y) * static_cast<size_t>(dw);
        // A stride of one row makes blend() walk down column x.
        for (int x = 0; x < dw; ++x) o[x] = blend(mid.data() + x, static_cast<size_t>(dw), ty, y);
    }
    // Opaque input needs no division: its alpha comes out of each pass as (255 * 256 + 128) >> 8 =
    // 255.
    if (!opaque)
        for (auto& p : out.argb) {
            const std::uint32_t a = p >> 24;
            // Alpha 0 would divide by zero, and at 255 the colours are already straight.
            if (a == 0 || a == 255) {
                if (a == 0) p = 0;
                continue;
            }
            auto un = [a](std::uint32_t v) { return std::min<std::uint32_t>(255, (v * 255 + a / 2) / a); };
            p = a << 24 | un((p >> 16) & 0xff) << 16 | un((p >> 8) & 0xff) << 8 | un(p & 0xff);
        }
    return out;
}

}  // namespace engine
