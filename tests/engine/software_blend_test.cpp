// Our own pixel loops of the software renderer: a fading picture blended over
// what is under it, and a turned picture drawn straight into a frame's pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/software_blend.hpp"

namespace {

std::uint32_t channel(std::uint32_t p, int shift) { return (p >> shift) & 0xff; }

/// Source over, in doubles: what the integer loop must give exactly.
std::uint32_t reference(std::uint32_t s, std::uint32_t d, std::uint32_t a) {
    std::uint32_t out = 0;
    for (int shift : {0, 8, 16}) {
        const double v = (channel(s, shift) * a + channel(d, shift) * (255.0 - a)) / 255.0;
        out |= static_cast<std::uint32_t>(std::lround(v)) << shift;
    }
    return out | static_cast<std::uint32_t>(std::lround((255.0 * a + channel(d, 24) * (255.0 - a)) / 255.0)) << 24;
}

}  // namespace

TEST(SoftwareBlend, FadedPictureBlendsEveryChannelAndStaysInTheClip) {
    // A 3 x 2 picture over a 6 x 4 frame, half of it off the frame's left edge; the clip cuts the
    // bottom row. The frame's pixels include a translucent one, whose alpha must grow.
    const std::vector<std::uint32_t> src{0xffff0000, 0xff00ff00, 0xff0000ff, 0xff123456, 0xfffedcba, 0xff808080};
    const std::vector<std::uint32_t> under{0xff000000, 0xffffffff, 0x40336699, 0xff0a0b0c};
    for (std::uint32_t alpha : {0U, 1U, 77U, 128U, 254U, 255U}) {
        std::vector<std::uint32_t> out(6 * 4);
        for (size_t i = 0; i < out.size(); ++i) out[i] = under[i % under.size()];
        const std::vector<std::uint32_t> before = out;
        engine::blendOpaque({src.data(), 3, 3, 2}, -1, 2, static_cast<std::uint8_t>(alpha), {out.data(), 6, 0, 0, 6, 3});
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x) {
                const size_t i = static_cast<size_t>(y * 6 + x);
                const bool covered = y == 2 && x < 2;  // picture rows 2..3, columns -1..1; the clip ends at row 3
                const std::uint32_t want = covered ? reference(src[static_cast<size_t>(x + 1)], before[i], alpha) : before[i];
                ASSERT_EQ(out[i], want) << "alpha " << alpha << " at " << x << "," << y;
            }
    }
}

TEST(SoftwareBlend, TurnedPictureLandsWhereTheTurnPutsIt) {
    // A 4 x 2 picture, its left half red and its right half green, drawn 40 x 20 at (50, 50).
    const std::vector<std::uint32_t> src{0xffff0000, 0xffff0000, 0xff00ff00, 0xff00ff00, 0xffff0000, 0xffff0000, 0xff00ff00, 0xff00ff00};
    const engine::PixelsIn in{src.data(), 4, 4, 2};
    struct Case {
        float degrees;
        int redX, redY, greenX, greenY;  // a point inside each half once turned
    };
    for (const Case& c : {Case{0, 35, 50, 65, 50}, Case{90, 50, 35, 50, 65}, Case{180, 65, 50, 35, 50}, Case{-90, 50, 65, 50, 35}}) {
        std::vector<std::uint32_t> out(100 * 100, 0xff000000);
        engine::drawTurned(in, true, 50, 50, 40, 20, c.degrees, 255, {out.data(), 100, 0, 0, 100, 100});
        EXPECT_EQ(out[static_cast<size_t>(c.redY * 100 + c.redX)], 0xffff0000U) << c.degrees;
        EXPECT_EQ(out[static_cast<size_t>(c.greenY * 100 + c.greenX)], 0xff00ff00U) << c.degrees;
        EXPECT_EQ(out[0], 0xff000000U) << "outside the turned picture nothing changes";
        size_t touched = 0;
        for (std::uint32_t p : out) touched += p != 0xff000000U;
        EXPECT_NEAR(static_cast<double>(touched), 800, 40) << c.degrees << ": the turned picture's area";
    }
    // Clipped: nothing lands outside the clip; half alpha blends.
    std::vector<std::uint32_t> out(100 * 100, 0xff000000);
    engine::drawTurned(in, true, 50, 50, 40, 20, 30, 128, {out.data(), 100, 0, 0, 50, 100});
    for (int y = 0; y < 100; ++y)
        for (int x = 50; x < 100; ++x) ASSERT_EQ(out[static_cast<size_t>(y * 100 + x)], 0xff000000U);
    EXPECT_EQ(out[50 * 100 + 40] & 0xff0000U, 0x800000U) << "red at half alpha over black";
}
