// The game's first view, drawn through the real renderer with the pictures the
// build prepared: nothing is rasterised before it is on screen, and every view
// of the closet draws from prepared pictures too.
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>

#include "engine/files/game_files.hpp"
#include "engine/render/game_font.hpp"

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

namespace {

/// The game files, with every picture file (SVG or PNG under art/) read counted.
class CountingFiles final : public engine::GameFiles {
public:
    explicit CountingFiles(std::filesystem::path root) : inner_(std::move(root)) {}
    bool read(const std::string& path, std::string& out, std::string& why) const override {
        if (path.starts_with("art/")) ++pictures;
        return inner_.read(path, out, why);
    }
    [[nodiscard]] bool exists(const std::string& path) const override { return inner_.exists(path); }
    [[nodiscard]] std::vector<std::string> list(const std::string& folder, std::string_view suffix) const override {
        return inner_.list(folder, suffix);
    }
    [[nodiscard]] std::string describe(const std::string& path) const override { return inner_.describe(path); }
    mutable std::atomic<int> pictures{0};

private:
    engine::FolderFiles inner_;
};

}  // namespace

namespace {

// A window smaller than the canvas draws from the prepared pictures too, made its size: no
// picture file is read once the scene's first frame is on screen, whatever is shown after.
// `ahead`: as a window draws, pictures made on the loader's thread before the frames show them.
void noPictureFileReadAfterTheFirstFrame(bool ahead) {
    std::string why;
    const auto font = engine::findFonts(why);
    ASSERT_TRUE(font) << why;
    SDL_Surface* window = SDL_CreateRGBSurfaceWithFormat(0, 489, 870, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(window);
    ASSERT_TRUE(sdl) << SDL_GetError();
    {
        engine::LogCapture log;
        auto files = std::make_shared<CountingFiles>(WARDROBE_DATA_DIR);
        engine::SdlRenderer renderer(sdl, files, engine::readFonts(*font));
        renderer.setSoftwareTarget(window, nullptr);
        if (ahead) renderer.loadAhead();
        GameWorld game;  // a new player: the opening story first
        engine::EngineConfig config;
        config.dataDir = WARDROBE_DATA_DIR;
        config.saveDir = game.w.save;
        engine::Engine e(config, game.w.registry, game.w.platform, game.w.audio, renderer);
        e.startScene("Closet1");
        double t = 0;
        auto frames = [&](int n, const std::vector<engine::InputEvent>& first = {}) {
            for (int i = 0; i < n; ++i) {
                const long waited = e.framesWaited();
                e.frame(i == 0 ? first : std::vector<engine::InputEvent>{}, 1.0F / 60.0F, t += 1.0 / 60.0);
                if (e.framesWaited() != waited) SDL_Delay(2);  // the loader's turn
            }
        };
        frames(1);
        for (int i = 0; i < 1000 && e.framesDrawn() == 0; ++i) frames(1);
        ASSERT_GT(e.framesDrawn(), 0);
        const int atFirstFrame = files->pictures;
        // The opening's taps (its fade and its turn) at the window's coordinates, then every view.
        const engine::Vec2 centre{244, 435};
        const std::vector<engine::InputEvent> tap{{engine::InputEvent::Kind::PointerDown, centre, 0},
                                                  {engine::InputEvent::Kind::PointerUp, centre, 0}};
        frames(60, tap);
        frames(150, tap);
        engine::SceneObject& views = *e.scene()->find("Views");
        for (const auto& view : views.children()) {
            for (const auto& other : views.children()) other->setActive(other == view);
            frames(3);
        }
        for (const char* group : {"Closeups", "LockPanels", "Overlays"})
            for (const auto& top : e.scene()->find(group)->children()) {
                top->setActive(true);
                frames(3);
                top->setActive(false);
            }
        for (int i = 0; i < 1000 && !renderer.settled(); ++i) frames(1);
        EXPECT_EQ(files->pictures, atFirstFrame) << "picture files were read after the first frame";
        EXPECT_EQ(renderer.rasterised(), 0) << "a picture was rasterised at the window's scale";
        for (const auto& line : log.lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(window);
}

}  // namespace

TEST(FirstView, AtAWindowsScaleNoPictureFileIsReadAfterTheFirstFrame) { noPictureFileReadAfterTheFirstFrame(false); }
TEST(FirstView, AtAWindowsScaleWithPicturesMadeAheadNoPictureFileIsReadAfterTheFirstFrame) { noPictureFileReadAfterTheFirstFrame(true); }
