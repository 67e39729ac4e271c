// The picture cache of the SDL renderer, on a software renderer and a surface:
// prepared pictures are used when current, a picture changing size is not
// rasterised on every frame, and unused pictures are let go, drawn frames or not.
#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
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
