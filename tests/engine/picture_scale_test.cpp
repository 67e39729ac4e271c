// The pixel work done once instead of on every frame: pictures averaged down to
// a window's size, and turned pictures drawn straight into a frame's pixels.
#include <gtest/gtest.h>

#include "engine/render/picture_scale.hpp"

namespace {

engine::Pixels filled(int w, int h, std::uint32_t argb) { return {w, h, std::vector<std::uint32_t>(static_cast<size_t>(w * h), argb)}; }

}  // namespace

TEST(PictureScale, AveragesAreaAndWeighsColourByAlpha) {
    // Columns: opaque red, transparent (its colour must not show), opaque blue, opaque blue.
    engine::Pixels px{4, 2, {0xffff0000, 0x0000ff00, 0xff0000ff, 0xff0000ff, 0xffff0000, 0x0000ff00, 0xff0000ff, 0xff0000ff}};
    const engine::Pixels half = engine::scalePixels(px, 2, 1);
    ASSERT_EQ(half.width, 2);
    ASSERT_EQ(half.height, 1);
    EXPECT_EQ(half.argb[0], 0x80ff0000U) << "half covered, and pure red: no green from the transparent pixel";
    EXPECT_EQ(half.argb[1], 0xff0000ffU);
    // A size that is not a whole fraction keeps a flat picture flat.
    const engine::Pixels odd = engine::scalePixels(filled(1080, 40, 0xff336699), 489, 18);
    for (std::uint32_t p : odd.argb) ASSERT_EQ(p, 0xff336699U);
}

TEST(PictureScale, TurnedPictureLandsWhereTheTurnPutsIt) {
    // A 4 x 2 picture, its left half red and its right half green, drawn 40 x 20 at (50, 50).
    engine::Pixels src{4, 2, {0xffff0000, 0xffff0000, 0xff00ff00, 0xff00ff00, 0xffff0000, 0xffff0000, 0xff00ff00, 0xff00ff00}};
    struct Case {
        float degrees;
        int redX, redY, greenX, greenY;  // a point inside each half once turned
    };
    for (const Case& c : {Case{0, 35, 50, 65, 50}, Case{90, 50, 35, 50, 65}, Case{180, 65, 50, 35, 50}, Case{-90, 50, 65, 50, 35}}) {
        std::vector<std::uint32_t> out(100 * 100, 0xff000000);
        engine::drawTurned(engine::turnSource(src), 50, 50, 40, 20, c.degrees, 255, out.data(), 100, 0, 0, 100, 100);
        EXPECT_EQ(out[static_cast<size_t>(c.redY * 100 + c.redX)], 0xffff0000U) << c.degrees;
        EXPECT_EQ(out[static_cast<size_t>(c.greenY * 100 + c.greenX)], 0xff00ff00U) << c.degrees;
        EXPECT_EQ(out[0], 0xff000000U) << "outside the turned picture nothing changes";
        size_t touched = 0;
        for (std::uint32_t p : out) touched += p != 0xff000000U;
        EXPECT_NEAR(static_cast<double>(touched), 800, 40) << c.degrees << ": the turned picture's area";
    }
    // Clipped: nothing lands outside the clip; half alpha blends.
    std::vector<std::uint32_t> out(100 * 100, 0xff000000);
    engine::drawTurned(engine::turnSource(src), 50, 50, 40, 20, 30, 128, out.data(), 100, 0, 0, 50, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 50; x < 100; ++x) ASSERT_EQ(out[static_cast<size_t>(y * 100 + x)], 0xff000000U);
    EXPECT_EQ(out[50 * 100 + 40] & 0xff0000U, 0x800000U) << "red at half alpha over black";
}
