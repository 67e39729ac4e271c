#include "engine/render/picture_scale.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

/// For each of `outN` output pixels, the source pixels it covers and their weights (summing to 256).
struct Taps {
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
        std::uint32_t left = 256;
        for (int s = static_cast<int>(a); s < inN && s < b && left > 0; ++s) {
            const double cover = std::min<double>(b, s + 1) - std::max<double>(a, s);
            const auto w = std::min(left, static_cast<std::uint32_t>(std::lround(cover / ratio * 256)));
            if (w == 0) continue;
            left -= w;
            t.from.push_back(s);
            t.weight.push_back(w);
        }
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
        for (int x = 0; x < dw; ++x) o[x] = blend(mid.data() + x, static_cast<size_t>(dw), ty, y);
    }
    if (!opaque)
        for (auto& p : out.argb) {
            const std::uint32_t a = p >> 24;
            if (a == 0 || a == 255) {
                if (a == 0) p = 0;
                continue;
            }
            auto un = [a](std::uint32_t v) { return std::min<std::uint32_t>(255, (v * 255 + a / 2) / a); };
            p = a << 24 | un((p >> 16) & 0xff) << 16 | un((p >> 8) & 0xff) << 8 | un(p & 0xff);
        }
    return out;
}

TurnSource turnSource(const Pixels& src) {
    TurnSource t;
    t.width = src.width;
    t.height = src.height;
    t.blocksAcross = (src.width + 7) / 8;
    const int blocksDown = (src.height + 7) / 8;
    t.blocks.assign(static_cast<size_t>(t.blocksAcross) * static_cast<size_t>(blocksDown) * 64, 0);
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x)
            t.blocks[(static_cast<size_t>(y >> 3) * static_cast<size_t>(t.blocksAcross) + static_cast<size_t>(x >> 3)) * 64 +
                     static_cast<size_t>((y & 7) << 3 | (x & 7))] = src.argb[static_cast<size_t>(y) * static_cast<size_t>(src.width) + static_cast<size_t>(x)];
    return t;
}

void drawTurned(const TurnSource& src, float cx, float cy, float width, float height, float degrees, std::uint8_t alpha,
                std::uint32_t* out, int pitch, int x0, int y0, int x1, int y1) {
    if (src.width <= 0 || src.height <= 0 || width < 1 || height < 1 || alpha == 0) return;
    const double rad = static_cast<double>(degrees) * 3.14159265358979323846 / 180.0;
    const double cs = std::cos(rad), sn = std::sin(rad);
    const double hw = width / 2.0, hh = height / 2.0;
    // Screen to source: turn back by the angle, then scale to the source's pixels.
    const double ux = src.width / static_cast<double>(width), uy = src.height / static_cast<double>(height);
    const double ext = std::abs(hw * cs) + std::abs(hh * sn), eyt = std::abs(hw * sn) + std::abs(hh * cs);
    const int ya = std::max(y0, static_cast<int>(std::floor(cy - eyt))), yb = std::min(y1, static_cast<int>(std::ceil(cy + eyt)));
    const int xa = std::max(x0, static_cast<int>(std::floor(cx - ext))), xb = std::min(x1, static_cast<int>(std::ceil(cx + ext)));
    // 16.16 fixed point: one step to the right on screen moves (dsx, dsy) in the source.
    const auto fix = [](double v) { return static_cast<std::int64_t>(std::llround(v * 65536.0)); };
    const std::int64_t dsx = fix(cs * ux), dsy = fix(-sn * uy);
    const std::int64_t maxX = static_cast<std::int64_t>(src.width) << 16, maxY = static_cast<std::int64_t>(src.height) << 16;
    // Rows in bands, each band in columns: a turned picture is read across its rows, and a small
    // square of the screen keeps the source lines it reads in the first-level cache.
    constexpr int kBand = 8, kColumn = 32;
    struct Span {
        int xs = 0, xe = 0;
        std::int64_t sx = 0, sy = 0;  // at xs
    };
    Span spans[kBand];
    for (int band = ya; band < yb; band += kBand) {
        const int rows = std::min(kBand, yb - band);
        int left = x1, right = x0;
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
        const int column = std::abs(sn) < 0.2 ? right - left : kColumn;
        for (int c = left; c < right; c += std::max(1, column)) {
            for (int r = 0; r < rows; ++r) {
                const Span& sp = spans[r];
                const int from = std::max(sp.xs, c), to = std::min(sp.xe, c + std::max(1, column));
                if (from >= to) continue;
                std::int64_t sx = sp.sx + dsx * (from - sp.xs), sy = sp.sy + dsy * (from - sp.xs);
                std::uint32_t* row = out + static_cast<ptrdiff_t>(band + r) * pitch;
                for (int x = from; x < to; ++x, sx += dsx, sy += dsy) {
                    if (sx < 0 || sy < 0 || sx >= maxX || sy >= maxY) continue;  // rounding at the very edge
                    const auto px = static_cast<size_t>(sx >> 16), py = static_cast<size_t>(sy >> 16);
                    const std::uint32_t p = src.blocks[((py >> 3) * static_cast<size_t>(src.blocksAcross) + (px >> 3)) * 64 + ((py & 7) << 3 | (px & 7))];
                    std::uint32_t a = p >> 24;
                    if (alpha != 255) a = (a * alpha + 127) / 255;
                    if (a == 0) continue;
                    if (a == 255) {
                        row[x] = p;
                        continue;
                    }
                    const std::uint32_t d = row[x], na = 255 - a;
                    const std::uint32_t rb = ((p & 0xff00ff) * a + (d & 0xff00ff) * na + 0x800080) >> 8 & 0xff00ff;
                    const std::uint32_t g = ((p & 0xff00) * a + (d & 0xff00) * na + 0x8000) >> 8 & 0xff00;
                    const std::uint32_t da = d >> 24;
                    const std::uint32_t oa = a + (da * na + 127) / 255;
                    row[x] = oa << 24 | rb | g;
                }
            }
        }
    }
}

}  // namespace engine
