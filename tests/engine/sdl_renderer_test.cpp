// The picture cache of the SDL renderer, on a software renderer and a surface:
// prepared pictures are used when current, a picture changing size is not
// rasterised on every frame, and unused pictures are let go, drawn frames or not.
// And our own drawing of fading and turning pictures and of texts into the
// surface's pixels looks as SDL's drawing of them does.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>

#include "engine/render/font_finder.hpp"
#include "engine/render/picture_raster.hpp"
#include "engine/render/prepared_picture.hpp"
#include "engine/render/sdl_renderer.hpp"

namespace fs = std::filesystem;

namespace {

constexpr const char* kSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'><rect width='100' height='100' fill='#3366cc'/></svg>";

struct SdlRendererTest : ::testing::Test {
    void SetUp() override {
        std::random_device rd;
        data = fs::temp_directory_path() / ("wardrobe-render-" + std::to_string(rd()));
        fs::create_directories(data / "art");
        std::ofstream(data / "art/sq.svg") << kSvg;
        std::string why;
        const auto font = engine::findFonts(why);
        ASSERT_TRUE(font) << why;
        surface = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl = SDL_CreateSoftwareRenderer(surface);
        ASSERT_TRUE(sdl) << SDL_GetError();
        fontFile = *font;
    }
    void TearDown() override {
        renderer.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
        std::error_code ec;
        fs::remove_all(data, ec);
    }
    engine::SdlRenderer& make() {
        renderer = std::make_unique<engine::SdlRenderer>(sdl, data, fontFile);
        return *renderer;
    }
    void draw(int width) {
        renderer->beginFrame();
        renderer->drawPicture("art/sq.svg", {0, 0, static_cast<float>(width), static_cast<float>(width)}, {1, 1, 1, 1}, 0);
        renderer->endFrame();
        renderer->advance(1.0F / 60.0F);
    }
    /// What the build does: the picture prepared at `width`, listed in the index.
    void prepare(int width) {
        engine::Pixels px;
        std::string error;
        ASSERT_TRUE(engine::rasterisePicture(data / "art/sq.svg", width, px, error)) << error;
        const auto hash = engine::contentHash(kSvg);
        fs::create_directories(engine::preparedPath(data, "art/sq.svg", width).parent_path());
        std::ofstream(engine::preparedPath(data, "art/sq.svg", width), std::ios::binary) << engine::encodePrepared(px, hash);
        std::ofstream(engine::preparedIndexPath(data)) << engine::formatPreparedIndex({{"art/sq.svg", {hash, px.opaque(), {width}}}});
    }

    fs::path data;
    engine::FontFiles fontFile;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<engine::SdlRenderer> renderer;
};

}  // namespace

TEST_F(SdlRendererTest, APictureGrowingInAClipIsRasterisedAFewTimesNotEveryFrame) {
    auto& r = make();
    for (int w = 100; w <= 600; w += 2) draw(w);
    EXPECT_LE(r.rasterised(), 12) << "251 frames, each at a new size";
    const long before = r.rasterised();
    for (int w = 600; w >= 100; w -= 2) draw(w);
    EXPECT_EQ(r.rasterised(), before) << "shrinking again reuses what is kept";
}

TEST_F(SdlRendererTest, PreparedPicturesAreUsedOnlyWhenMadeFromTheCurrentSource) {
    prepare(300);
    auto& r = make();
    draw(300);
    draw(200);  // smaller: the prepared one, scaled
    EXPECT_EQ(r.rasterised(), 0);
    EXPECT_TRUE(r.pictureIsOpaque("art/sq.svg"));

    std::ofstream(data / "art/sq.svg") << "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'/>";
    auto& fresh = make();
    draw(300);
    EXPECT_EQ(fresh.rasterised(), 1) << "the source changed since it was prepared";
    EXPECT_FALSE(fresh.pictureIsOpaque("art/sq.svg"));
}

TEST_F(SdlRendererTest, UnusedPicturesAreLetGoWithoutAnyFrameDrawn) {
    auto& r = make();
    for (int i = 0; i < 300; ++i) draw(400);
    EXPECT_GT(r.cachedBytes(), 0U) << "kept while drawn, five seconds long";
    EXPECT_EQ(r.rasterised(), 1);
    for (int i = 0; i < 600; ++i) r.advance(1.0F / 60.0F);  // headless: time passes, nothing is drawn
    EXPECT_EQ(r.cachedBytes(), 0U);
}

TEST_F(SdlRendererTest, AfterTheTexturesAreLostEachPictureIsMadeAgainWhenNextDrawn) {
    prepare(300);
    auto& r = make();
    draw(300);
    ASSERT_GT(r.cachedBytes(), 0U);
    r.dropTextures();  // a render device reset, or memory short
    EXPECT_EQ(r.cachedBytes(), 0U);
    draw(300);
    EXPECT_GT(r.cachedBytes(), 0U);
    EXPECT_EQ(r.rasterised(), 0) << "made again from the prepared picture, not rasterised";
}

namespace {

/// Asks until the renderer says the frame is ready (the loader works on its own thread).
bool readyWithin(engine::SdlRenderer& r, const engine::FrameNeeds& needs, int& waited) {
    waited = 0;
    for (int i = 0; i < 500; ++i) {
        if (r.prepare(needs)) return true;
        ++waited;
        SDL_Delay(5);
    }
    return false;
}

/// Four opaque quarters of different colours and a bar across: a wrong offset, turn or blend shows.
constexpr const char* kPattern =
    "<svg xmlns='http://www.w3.org/2000/svg' width='256' height='256'>"
    "<rect width='128' height='128' fill='#e03020'/><rect x='128' width='128' height='128' fill='#20c040'/>"
    "<rect y='128' width='128' height='128' fill='#2040e0'/><rect x='128' y='128' width='128' height='128' fill='#f0e0a0'/>"
    "<rect x='40' y='100' width='176' height='56' fill='#101010'/></svg>";

/// The surface's pixels after drawing `frames` frames of the pattern over a fill, in a kept layer or
/// not, and a ring of lines as a tap's ripple draws.
std::vector<std::uint32_t> drawnPattern(engine::SdlRenderer& r, SDL_Surface* surface, float alpha, float degrees, bool inLayer, int frames,
                                        bool ring) {
    for (int i = 0; i < frames; ++i) {
        r.beginFrame();
        if (!inLayer || !r.beginLayer(7)) {
            r.fillRect({0, 0, 1080, 1920}, {0.1F, 0.2F, 0.5F, 1}, 0);
            r.drawPicture("art/pat.svg", {300, 500, 256, 256}, {1, 1, 1, alpha}, degrees);
            // A text at a fraction of a pixel, in a colour at part alpha, over the picture's edge.
            r.drawText({"Turn the key", 64, {1, 0.85F, 0.3F, 0.7F}, engine::TextAlign::Left}, {290.6F, 720.4F, 700, 100}, 1);
            if (inLayer) r.endLayer();
        }
        for (int i = 0; ring && i < 48; ++i) {
            const float a = 6.2831853F * static_cast<float>(i) / 48, b = 6.2831853F * static_cast<float>(i + 1) / 48;
            r.drawLine({600 + 150 * std::cos(a), 700 + 150 * std::sin(a)}, {600 + 150 * std::cos(b), 700 + 150 * std::sin(b)}, 12.3F,
                       {0.12F, 0.08F, 0.06F, 0.6F});
        }
        r.endFrame();
    }
    const auto* px = static_cast<const std::uint32_t*>(surface->pixels);
    return {px, px + static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h)};
}

}  // namespace

// A window's frames: what a frame shows is made on the loader's thread first, the size it is on
// screen (here another shape than prepared), and only then is the frame let through.
TEST_F(SdlRendererTest, LoadingAheadAFrameWaitsUntilItsPicturesAreMadeTheirSizeOnScreen) {
    prepare(300);
    auto& r = make();
    r.loadAhead();
    ASSERT_TRUE(r.loadsAhead());
    r.beginFrame();  // a first frame is on screen (the very first makes what it draws itself)
    r.endFrame();
    engine::FrameNeeds needs;
    needs.pictures.push_back({"art/sq.svg", 300, 120});
    int waited = 0;
    ASSERT_TRUE(readyWithin(r, needs, waited));
    EXPECT_GT(waited, 0) << "nothing was kept, yet the first frame did not wait";
    EXPECT_EQ(r.rasterised(), 0) << "made from the prepared picture";
    EXPECT_EQ(r.cachedBytes(), size_t{300} * 120 * 4) << "kept at its size on screen, not as prepared";
    EXPECT_TRUE(r.prepare(needs)) << "once made, the next frame does not wait";

    r.beginFrame();
    r.drawPicture("art/sq.svg", {10, 10, 300, 120}, {1, 1, 1, 1}, 0);
    r.endFrame();
    const auto* px = static_cast<const std::uint32_t*>(surface->pixels);
    EXPECT_EQ(px[(70 * surface->pitch / 4) + 160] & 0xffffffU, 0x3366ccU);

    // A picture that cannot be made does not hold frames back for ever: it is reported, once.
    needs.pictures.push_back({"art/missing.svg", 50, 50});
    ASSERT_TRUE(readyWithin(r, needs, waited));
    EXPECT_TRUE(r.prepare(needs));
}

// One that changes size on every frame (a clip growing it) is drawn from what is kept meanwhile:
// frames do not wait, and it is made again only once it holds still.
TEST_F(SdlRendererTest, LoadingAheadAPictureGrowingInAClipDoesNotHoldFramesBack) {
    prepare(300);
    auto& r = make();
    r.loadAhead();
    r.beginFrame();
    r.endFrame();
    engine::FrameNeeds needs;
    needs.pictures.push_back({"art/sq.svg", 200, 200});
    int waited = 0;
    ASSERT_TRUE(readyWithin(r, needs, waited));
    for (int w = 202; w <= 260; w += 2) {
        needs.pictures[0] = {"art/sq.svg", w, w};
        EXPECT_TRUE(r.prepare(needs)) << "waited at " << w;
        EXPECT_TRUE(r.drewStandIns()) << "at " << w << " it is drawn from the copy at 200: the engine must draw again";
    }
    ASSERT_TRUE(readyWithin(r, needs, waited));  // held still: made at 260
    EXPECT_FALSE(r.drewStandIns());
    EXPECT_EQ(r.cachedBytes(), size_t{200} * 200 * 4 + size_t{260} * 260 * 4);
}

TEST_F(SdlRendererTest, OurFadesAndTurnsLookAsSdlDrawsThem) {
    std::ofstream(data / "art/pat.svg") << kPattern;
    struct Case {
        const char* what;
        float alpha, degrees;
        bool inLayer;
        int frames;
        bool ring;
        int tolerance;     // per channel, most pixels
        double offShare;   // share of the picture's pixels allowed beyond it (edges: nearest against smoothed;
                           // where a ring's lines overlap, SDL's rounding twice)
    };
    for (const Case& c : {Case{"a fade", 0.45F, 0, false, 1, false, 2, 0}, Case{"a fade in a layer, kept", 0.45F, 0, true, 2, false, 2, 0},
                          Case{"a turn", 1, 33, false, 1, false, 4, 0.06}, Case{"a fading turn", 0.6F, 120, false, 1, false, 4, 0.06},
                          Case{"a ripple's lines", 0.45F, 0, false, 1, true, 2, 0.01}}) {
        auto& ours = make();
        ours.setSoftwareTarget(surface, nullptr);
        const auto fast = drawnPattern(ours, surface, c.alpha, c.degrees, c.inLayer, c.frames, c.ring);
        const auto slow = drawnPattern(make(), surface, c.alpha, c.degrees, c.inLayer, c.frames, c.ring);
        ASSERT_EQ(fast.size(), slow.size());
        size_t off = 0, changed = 0;
        for (size_t i = 0; i < fast.size(); ++i) {
            if (slow[i] != slow[0]) ++changed;  // the picture's pixels (the corner is the fill)
            int worst = 0;
            for (int shift : {0, 8, 16}) worst = std::max(worst, std::abs(static_cast<int>((fast[i] >> shift) & 0xff) - static_cast<int>((slow[i] >> shift) & 0xff)));
            if (worst > c.tolerance) ++off;
        }
        EXPECT_GT(changed, 256U * 256U * 9 / 10) << c.what << ": the picture and text were drawn";
        EXPECT_LE(static_cast<double>(off), c.offShare * static_cast<double>(changed)) << c.what << ": " << off << " pixels differ";
    }
}

TEST_F(SdlRendererTest, WhatAFrameLeavesUncoveredIsBlackNotTheLastFrame) {
    auto& r = make();
    r.setSoftwareTarget(surface, nullptr);
    const auto* px = static_cast<const std::uint32_t*>(surface->pixels);
    auto frame = [&](const std::function<void()>& draw) {
        r.beginFrame();
        draw();
        r.endFrame();
    };
    frame([&] { r.fillRect({0, 0, 1080, 1920}, {1, 1, 1, 1}, 0); });
    EXPECT_EQ(px[0], 0xffffffffU) << "a full opaque fill is the frame's clear";
    struct Case {
        const char* what;
        std::function<void()> draw;
    };
    for (const Case& c : {Case{"a small fill", [&] { r.fillRect({500, 500, 10, 10}, {1, 0, 0, 1}, 0); }},
                          Case{"a full fill, clipped", [&] {
                               r.setClip({0, 100, 1080, 1000});
                               r.fillRect({0, 0, 1080, 1920}, {1, 0, 0, 1}, 0);
                           }},
                          Case{"a text", [&] { r.drawText({"Key", 40, {1, 1, 1, 1}, engine::TextAlign::Left}, {300, 300, 300, 60}, 1); }},
                          Case{"nothing", [] {}}}) {
        frame([&] { r.fillRect({0, 0, 1080, 1920}, {1, 1, 1, 1}, 0); });
        frame(c.draw);
        EXPECT_EQ(px[0], 0xff000000U) << c.what;
    }
    // A canvas fitted to a window a fraction of a pixel off its shape: what its opaque background
    // leaves of the edges is cleared, and the rest is the background, not the clear.
    const size_t stride = static_cast<size_t>(surface->pitch / 4);
    for (const Case& c : {Case{"an opaque fill", [&] { r.fillRect({0.4F, 0.4F, 1079.2F, 1919.2F}, {1, 0, 0, 1}, 0); }},
                          Case{"an opaque picture", [&] { r.drawPicture("art/sq.svg", {0.4F, 0.4F, 1079.2F, 1919.2F}, {1, 1, 1, 1}, 0); }},
                          Case{"an opaque picture, clipped", [&] {
                               r.setClip({0, 0.4F, 1080, 1919.2F});
                               r.drawPicture("art/sq.svg", {-10, -10, 1100, 1940}, {1, 1, 1, 1}, 0);
                           }}}) {
        frame([&] { r.fillRect({0, 0, 1080, 1920}, {1, 1, 1, 1}, 0); });
        frame(c.draw);
        const std::uint32_t inside = px[960 * stride + 540];
        EXPECT_NE(inside, 0xffffffffU) << c.what << ": drawn";
        EXPECT_NE(inside, 0xff000000U) << c.what << ": drawn over the clear";
        for (const size_t at : {size_t{0}, size_t{1079}, 1919 * stride, 1919 * stride + 1079})
            EXPECT_NE(px[at], 0xffffffffU) << c.what << ": the last frame shows at " << at % stride << ", " << at / stride;
    }
}

// Over a kept layer only what the last frame drew over it is put back: a picture moving over it,
// a turning one (put back around, where it is drawn first), a text and a ring leave no trace; the
// last frame is as a renderer drawing it afresh draws it.
TEST_F(SdlRendererTest, WhatMovesOverTheKeptLayerLeavesNoTrace) {
    std::ofstream(data / "art/pat.svg") << kPattern;
    auto frame = [&](engine::SdlRenderer& r, int step) {
        r.beginFrame();
        if (!r.beginLayer(11)) {
            r.fillRect({0, 0, 1080, 1920}, {0.1F, 0.2F, 0.5F, 1}, 0);
            r.drawPicture("art/pat.svg", {100, 100, 256, 256}, {1, 1, 1, 1}, 0);
            r.fillRect({0, 0, 1080, 1920}, {0, 0, 0, 0.4F}, 0);
            r.endLayer();
        }
        // Turning and shrinking: what it covered on the last frame and does not now is put back.
        const float side = 900.0F - 120.0F * static_cast<float>(step);
        r.drawPicture("art/pat.svg", {540 - side / 2, 1500 - side / 2, side, side}, {1, 1, 1, 1}, 37.0F * static_cast<float>(step));
        const float x = 200.0F + 90.0F * static_cast<float>(step);
        r.drawPicture("art/sq.svg", {x, 300, 100, 100}, {1, 1, 1, 1}, 0);
        r.drawPicture("art/pat.svg", {x, 700, 256, 256}, {1, 1, 1, 1}, 20.0F * static_cast<float>(step));
        r.drawText({"Moving", 48, {1, 1, 1, 1}, engine::TextAlign::Left}, {x, 1100, 400, 80}, 1);
        r.drawRing({x, 1400}, 40.0F + 10.0F * static_cast<float>(step), 12, {1, 1, 1, 0.8F});
        r.endFrame();
    };
    auto& moving = make();
    moving.setSoftwareTarget(surface, nullptr);
    for (int step = 0; step < 5; ++step) frame(moving, step);
    const auto* px = static_cast<const std::uint32_t*>(surface->pixels);
    const std::vector<std::uint32_t> after(px, px + 1080 * 1920);
    auto& fresh = make();
    fresh.setSoftwareTarget(surface, nullptr);
    SDL_FillRect(surface, nullptr, 0xffff00ffU);  // nothing of before may show through
    frame(fresh, 4);
    size_t differ = 0;
    for (size_t i = 0; i < after.size(); ++i) differ += after[i] != px[i];
    EXPECT_EQ(differ, 0U);
}
