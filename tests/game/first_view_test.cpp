// The game's first view, drawn through the real renderer with the pictures the
// build prepared: nothing is rasterised before it is on screen, and every view
// of the closet draws from prepared pictures too.
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <functional>
#include <memory>
#include <set>

#include "engine/files/game_files.hpp"
#include "engine/render/game_font.hpp"

#include "engine/core/log.hpp"
#include "engine/render/font_finder.hpp"
#include "engine/render/sdl_renderer.hpp"
#include "engine/scene/scene.hpp"
#include "game/escape/dial_locks.hpp"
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
    [[nodiscard]] bool exists(const std::string& path) const override { return inner_.exists(path); }
    [[nodiscard]] bool present(const std::string& path) const override { return inner_.present(path); }
    [[nodiscard]] std::vector<std::string> list(const std::string& folder, std::string_view suffix) const override {
        return inner_.list(folder, suffix);
    }
    [[nodiscard]] std::string describe(const std::string& path) const override { return inner_.describe(path); }
    mutable std::atomic<int> pictures{0};

private:
    bool readAtMost(const std::string& path, std::size_t maxBytes, std::string& out, std::string& why) const override {
        if (path.starts_with("art/")) ++pictures;
        return inner_.read(path, out, why, maxBytes);
    }
    engine::FolderFiles inner_;
};

}  // namespace

namespace {

/// The game in a window smaller than the canvas (489 x 870, a phone's shape), drawn in software
/// through the real renderer; `ahead`: as a window draws, pictures made on the loader's thread
/// before the frames show them. The player has tapped through the opening.
struct WindowGame {
    explicit WindowGame(bool ahead) {
        std::string why;
        const auto font = engine::findFonts(why);
        EXPECT_TRUE(font) << why;
        window = SDL_CreateRGBSurfaceWithFormat(0, 489, 870, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl = SDL_CreateSoftwareRenderer(window);
        EXPECT_TRUE(sdl) << SDL_GetError();
        renderer = std::make_unique<engine::SdlRenderer>(sdl, files, engine::readFonts(*font));
        renderer->setSoftwareTarget(window, nullptr);
        if (ahead) renderer->loadAhead();
        config.dataDir = WARDROBE_DATA_DIR;
        config.saveDir = game.w.save;
        e = std::make_unique<engine::Engine>(config, game.w.registry, game.w.platform, game.w.audio, *renderer);
        e->startScene("Closet1");
        frames(1);
        for (int i = 0; i < 1000 && e->framesDrawn() == 0; ++i) frames(1);
        EXPECT_GT(e->framesDrawn(), 0);
        atFirstFrame = files->pictures;
        // The opening's taps (its fade and its turn) at the window's coordinates.
        frames(60, tap({244, 435}));
        frames(150, tap({244, 435}));
    }
    ~WindowGame() {
        e.reset();
        renderer.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(window);
    }
    WindowGame(const WindowGame&) = delete;
    WindowGame& operator=(const WindowGame&) = delete;

    static std::vector<engine::InputEvent> tap(engine::Vec2 at) {
        return {{engine::InputEvent::Kind::PointerDown, at, 0}, {engine::InputEvent::Kind::PointerUp, at, 0}};
    }
    void frames(int n, const std::vector<engine::InputEvent>& first = {}) {
        for (int i = 0; i < n; ++i) {
            const long waited = e->framesWaited();
            e->frame(i == 0 ? first : std::vector<engine::InputEvent>{}, 1.0F / 60.0F, t += 1.0 / 60.0);
            if (e->framesWaited() != waited) SDL_Delay(2);  // the loader's turn
        }
    }
    void settle() {
        for (int i = 0; i < 1000 && !renderer->settled(); ++i) frames(1);
        frames(30);  // and what a clip or a fade does after
    }
    /// Where a canvas rectangle lies in the window (the canvas fitted inside it, centred).
    [[nodiscard]] engine::Rect onWindow(const engine::Rect& canvas) const {
        const float s = std::min(489.0F / engine::kCanvasWidth, 870.0F / engine::kCanvasHeight);
        const float x0 = (489.0F - s * engine::kCanvasWidth) / 2, y0 = (870.0F - s * engine::kCanvasHeight) / 2;
        return {x0 + canvas.x * s, y0 + canvas.y * s, canvas.w * s, canvas.h * s};
    }
    /// The colours the window shows inside `r` (window pixels).
    [[nodiscard]] size_t coloursIn(const engine::Rect& r) const {
        std::set<std::uint32_t> seen;
        const auto* px = static_cast<const std::uint32_t*>(window->pixels);
        for (int y = static_cast<int>(r.y) + 1; y < static_cast<int>(r.y + r.h) - 1; ++y)
            for (int x = static_cast<int>(r.x) + 1; x < static_cast<int>(r.x + r.w) - 1; ++x)
                seen.insert(px[static_cast<size_t>(y) * static_cast<size_t>(window->pitch / 4) + static_cast<size_t>(x)] & 0xffffffU);
        return seen.size();
    }

    engine::LogCapture log;
    std::shared_ptr<CountingFiles> files = std::make_shared<CountingFiles>(WARDROBE_DATA_DIR);
    SDL_Surface* window = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<engine::SdlRenderer> renderer;
    GameWorld game;  // a new player: the opening story first
    engine::EngineConfig config;
    std::unique_ptr<engine::Engine> e;
    double t = 0;
    int atFirstFrame = 0;
};

// A window smaller than the canvas draws from the prepared pictures too, made its size: no
// picture file is read once the scene's first frame is on screen, whatever is shown after.
void noPictureFileReadAfterTheFirstFrame(bool ahead) {
    WindowGame g(ahead);
    ASSERT_TRUE(g.renderer);
    engine::SceneObject& views = *g.e->scene()->find("Views");
    for (const auto& view : views.children()) {
        for (const auto& other : views.children()) other->setActive(other == view);
        g.frames(3);
    }
    for (const char* group : {"Closeups", "LockPanels", "Overlays"})
        for (const auto& top : g.e->scene()->find(group)->children()) {
            top->setActive(true);
            g.frames(3);
            top->setActive(false);
        }
    g.settle();
    EXPECT_EQ(g.files->pictures, g.atFirstFrame) << "picture files were read after the first frame";
    EXPECT_EQ(g.renderer->rasterised(), 0) << "a picture was rasterised at the window's scale";
    for (const auto& line : g.log.lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

}  // namespace

TEST(FirstView, AtAWindowsScaleNoPictureFileIsReadAfterTheFirstFrame) { noPictureFileReadAfterTheFirstFrame(false); }
TEST(FirstView, AtAWindowsScaleWithPicturesMadeAheadNoPictureFileIsReadAfterTheFirstFrame) { noPictureFileReadAfterTheFirstFrame(true); }

// Every face of every dial, turned to by taps in a window, is drawn as its picture: a face the
// build prepared a pixel wide came out as a flat square of its average colour.
TEST(FirstView, AtAWindowsScaleEveryFaceOfEveryDialIsDrawnAsItsPicture) {
    WindowGame g(true);
    ASSERT_TRUE(g.renderer);
    g.e->scene()->find("howto")->setActive(false);
    for (const auto& lock : game::dialLocks()) {
        engine::SceneObject* panel = g.e->scene()->find(std::string(lock.panel));
        ASSERT_TRUE(panel) << lock.panel;
        panel->setActive(true);
        std::string prefix = "art/locks/";
        for (const char c : lock.id) prefix += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        prefix += '_';
        std::vector<engine::SceneObject*> dials;
        const std::function<void(engine::SceneObject&)> find = [&](engine::SceneObject& o) {
            if (o.image && o.image->picture.starts_with(prefix) && std::isdigit(static_cast<unsigned char>(o.image->picture[prefix.size()])))
                dials.push_back(&o);
            for (const auto& child : o.children()) find(*child);
        };
        find(*panel);
        ASSERT_EQ(static_cast<int>(dials.size()), lock.dials()) << lock.panel;
        for (engine::SceneObject* dial : dials)
            for (int turn = 0; turn < lock.pictures; ++turn) {
                const engine::Rect at = g.onWindow(dial->canvasRect());
                const std::string before = dial->image->picture;
                g.frames(1, WindowGame::tap(at.centre()));
                g.settle();
                ASSERT_NE(dial->image->picture, before) << "a tap on " << before << " on " << lock.panel << " did not turn it";
                EXPECT_GE(g.coloursIn(at), 8U) << dial->image->picture << " on " << lock.panel << " is drawn flat";
            }
        panel->setActive(false);
    }
    for (const auto& line : g.log.lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}
