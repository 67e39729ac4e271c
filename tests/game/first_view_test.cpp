// The game's first view, drawn through the real renderer with the pictures the
// build prepared: nothing is rasterised before it is on screen, and every view
// of the closet draws from prepared pictures too.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/render/font_finder.hpp"
#include "engine/render/sdl_renderer.hpp"
#include "engine/scene/scene.hpp"
#include "game_world.hpp"

TEST(FirstView, IsDrawnWithoutRasterisingAnyPicture) {
    std::string why;
    const auto font = engine::findFonts(why);
    ASSERT_TRUE(font) << why;
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(canvas);
    ASSERT_TRUE(sdl) << SDL_GetError();
    {
        engine::LogCapture log;
        engine::SdlRenderer renderer(sdl, WARDROBE_DATA_DIR, *font);
        GameWorld game;
        engine::EngineConfig config;
        config.dataDir = WARDROBE_DATA_DIR;
        config.saveDir = game.w.save;
        engine::Engine e(config, game.w.registry, game.w.platform, game.w.audio, renderer);
        e.startScene("Closet1");
        e.frame({}, 1.0F / 60.0F, 0);
        ASSERT_EQ(e.framesDrawn(), 1);
        EXPECT_EQ(renderer.rasterised(), 0) << "the first frame rasterised pictures on the frame thread";

        for (const auto& view : e.scene()->find("Views")->children()) {
            for (const auto& other : e.scene()->find("Views")->children()) other->setActive(other == view);
            e.frame({}, 1.0F / 60.0F, 0);
        }
        EXPECT_EQ(renderer.rasterised(), 0) << "a view of the closet draws a picture at a size the build did not prepare";
        for (const auto& line : log.lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(canvas);
}
