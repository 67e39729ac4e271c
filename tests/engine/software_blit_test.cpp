// Our own drawing into software pixels looks as SDL's software renderer draws
// the same thing (within three steps of 255 a channel: its blitters round differently), for a translucent
// fill and for a picture of mixed alpha, both with an alpha of their own, over
// widths that do not divide into the four pixels done at once, inside a clip.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "engine/render/software_blit.hpp"

namespace {

int channelDiff(std::uint32_t a, std::uint32_t b) {
    int most = 0;
    for (int shift = 0; shift < 32; shift += 8)
        most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)));
    return most;
}

struct Canvas {
    Canvas(int w, int h) : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)) {
        std::mt19937 rng(7);
        auto* px = static_cast<std::uint32_t*>(surface->pixels);
        for (int i = 0; i < w * h; ++i) px[i] = 0xff000000U | (rng() & 0xffffffU);
    }
    ~Canvas() { SDL_FreeSurface(surface); }
    std::uint32_t* pixels() const { return static_cast<std::uint32_t*>(surface->pixels); }
    SDL_Surface* surface;
};

}  // namespace

TEST(SoftwareBlit, ATranslucentFillMatchesSdls) {
    for (const std::uint32_t colour : {0x80000000U, 0x33ff8040U, 0xe0123456U}) {
        Canvas ours(101, 37), sdls(101, 37);
        std::memcpy(ours.pixels(), sdls.pixels(), 101 * 37 * 4);
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(sdls.surface);
        ASSERT_TRUE(r);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(r, (colour >> 16) & 0xff, (colour >> 8) & 0xff, colour & 0xff, colour >> 24);
        const SDL_Rect area{3, 2, 90, 30};
        SDL_RenderFillRect(r, &area);
        SDL_RenderPresent(r);
        SDL_DestroyRenderer(r);
        engine::fillOver({ours.pixels(), 101, 0, 0, 101, 37}, 3, 2, 90, 30, colour);
        int worst = 0;
        for (int i = 0; i < 101 * 37; ++i) worst = std::max(worst, channelDiff(ours.pixels()[i], sdls.pixels()[i]));
        EXPECT_LE(worst, 2) << std::hex << colour;
    }
}

TEST(SoftwareBlit, APictureOverPixelsMatchesSdlsBlendInsideTheClip) {
    engine::Pixels pic;
    pic.width = 53;
    pic.height = 21;
    std::mt19937 rng(3);
    for (int i = 0; i < pic.width * pic.height; ++i) {
        // Clear, opaque and between; and rows opaque but for one pixel, further on row by row (runs copied whole).
        const int x = i % pic.width, y = i / pic.width;
        const bool run = y >= 8 && y < 16 && x != 5 + 6 * (y - 8);
        const std::uint32_t alpha = run ? 255 : i % 7 == 0 ? 0 : i % 5 == 0 ? 255 : rng() & 0xff;
        pic.argb.push_back(alpha << 24 | (rng() & 0xffffffU));
    }
    for (const std::uint8_t alpha : {std::uint8_t{255}, std::uint8_t{128}}) {
        Canvas ours(80, 40), sdls(80, 40);
        std::memcpy(ours.pixels(), sdls.pixels(), 80 * 40 * 4);
        SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(pic.argb.data(), pic.width, pic.height, 32, pic.width * 4, SDL_PIXELFORMAT_ARGB8888);
        SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
        SDL_SetSurfaceAlphaMod(src, alpha);
        const SDL_Rect clip{0, 0, 60, 40};
        SDL_SetClipRect(sdls.surface, &clip);
        SDL_Rect at{10, 5, pic.width, pic.height};
        SDL_BlitSurface(src, nullptr, sdls.surface, &at);
        SDL_FreeSurface(src);
        engine::drawOver({ours.pixels(), 80, 0, 0, 60, 40}, 10, 5, pic, false, alpha);
        int worst = 0;
        for (int i = 0; i < 80 * 40; ++i) worst = std::max(worst, channelDiff(ours.pixels()[i] | 0xff000000U, sdls.pixels()[i] | 0xff000000U));
        EXPECT_LE(worst, 3) << "alpha " << int(alpha);
        EXPECT_EQ(ours.pixels()[5 * 80 + 62], sdls.pixels()[5 * 80 + 62]) << "outside the clip: untouched";
    }
}

TEST(SoftwareBlit, ARingCoversItsBandAndLeavesItsHoleAndTheRestAlone) {
    std::vector<std::uint32_t> px(100 * 100, 0xff000000U);
    engine::ringOver({px.data(), 100, 0, 0, 100, 100}, 50, 50, 30, 9, 0xffffffffU);
    auto at = [&](int x, int y) { return px[static_cast<size_t>(y) * 100 + static_cast<size_t>(x)]; };
    for (const auto& [x, y] : {std::pair{80, 50}, std::pair{20, 50}, std::pair{50, 80}, std::pair{50, 20}, std::pair{71, 71}})
        EXPECT_EQ(at(x, y), 0xffffffffU) << x << "," << y << " on the band";
    for (const auto& [x, y] : {std::pair{50, 50}, std::pair{62, 50}, std::pair{90, 50}, std::pair{2, 2}, std::pair{90, 90}})
        EXPECT_EQ(at(x, y), 0xff000000U) << x << "," << y << " off the band";
    const std::uint32_t edge = at(84, 50) & 0xff;  // the band ends half way across this pixel
    EXPECT_GT(edge, 40U);
    EXPECT_LT(edge, 215U);
}
