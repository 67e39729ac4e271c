// The pixel work done once instead of on every frame: pictures averaged down to
// a window's size.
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
