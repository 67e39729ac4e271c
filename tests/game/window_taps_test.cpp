// A click in a window reaches what a headless tap reaches at the canvas point under it: the
// window's mouse events go through the host's own event path (points to output pixels, the
// letterboxed view), on SDL's offscreen video driver so no display is needed. The game walks on
// click by click in both, so each point is tried on whatever view the clicks before it opened.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <memory>
#include <sstream>
#include <vector>

#include "engine/app/engine.hpp"
#include "engine/ads/ad_overlay.hpp"
#include "engine/app/sdl_host.hpp"
#include "engine/files/game_files.hpp"
#include "engine/render/font_finder.hpp"
#include "engine/render/game_font.hpp"
#include "engine/render/sdl_renderer.hpp"
#include "engine/scene/scene.hpp"
#include "game_world.hpp"

namespace {

using engine::InputEvent;
using engine::Vec2;

constexpr float kFrame = 1.0F / 60.0F;

std::string nameOf(const engine::SceneObject* o) { return o ? o->name() : std::string("nothing"); }

/// The canvas point under a window point, worked out afresh: the 1080 x 1920 canvas as large as
/// fits the window's output, centred in it.
Vec2 canvasUnder(Vec2 point, int windowW, int windowH, int outputW, int outputH) {
    const float px = point.x * static_cast<float>(outputW) / static_cast<float>(windowW);
    const float py = point.y * static_cast<float>(outputH) / static_cast<float>(windowH);
    const float scale = std::min(static_cast<float>(outputW) / 1080.0F, static_cast<float>(outputH) / 1920.0F);
    const float left = (static_cast<float>(outputW) - 1080.0F * scale) / 2;
    const float top = (static_cast<float>(outputH) - 1920.0F * scale) / 2;
    return {(px - left) / scale, (py - top) / scale};
}

/// A left click at a window point as SDL reports a mouse's: the button down, then up, each with
/// the touch SDL makes of it (the host asks for mouse touches).
void pushClickHalf(SDL_Window* window, int x, int y, bool down) {
    int w = 1, h = 1;
    SDL_GetWindowSize(window, &w, &h);
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SDL_GetWindowID(window);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    SDL_Event t{};
    t.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
    t.tfinger.touchId = SDL_MOUSE_TOUCHID;
    t.tfinger.fingerId = 0;
    t.tfinger.x = static_cast<float>(x) / static_cast<float>(w);
    t.tfinger.y = static_cast<float>(y) / static_cast<float>(h);
    t.tfinger.windowID = SDL_GetWindowID(window);
    ASSERT_EQ(SDL_PushEvent(&t), 1) << SDL_GetError();
}

struct Reached {
    std::string pressed, clicked;
};

/// The game in a window of the size given, on the host's real event path.
class WindowGame {
public:
    WindowGame(int w, int h, const engine::GameFonts& fonts)
        : host_(engine::SdlHost::UnseenWindow{w, h}, std::make_shared<engine::FolderFiles>(WARDROBE_DATA_DIR), [&] { return fonts; }) {
        engine::ProgressStore(world_.w.save).setFlag("Gotopening");
        engine::EngineConfig config;
        config.dataDir = WARDROBE_DATA_DIR;
        config.saveDir = world_.w.save;
        config.drawing = engine::EngineConfig::Drawing::ForScreenshots;  // the clicks are what is checked
        engine_ = std::make_unique<engine::Engine>(config, world_.w.registry, world_.w.platform, world_.w.audio, host_.renderer());
        engine_->startScene("Closet1");
        frame();
    }

    void wait() {
        for (int i = 0; i < 30; ++i) frame();
    }
    void outputSize(int& w, int& h) const { SDL_GetRendererOutputSize(SDL_GetRenderer(host_.window()), &w, &h); }

    Reached click(int x, int y) {
        engine_->pointer().forget();
        pushClickHalf(host_.window(), x, y, true);
        frame();
        Reached r{nameOf(engine_->pointer().lastPressed()), {}};
        pushClickHalf(host_.window(), x, y, false);
        frame();
        r.clicked = nameOf(engine_->pointer().lastClicked());
        return r;
    }

private:
    void frame() {
        std::vector<InputEvent> events;
        host_.poll(events);
        ++frames_;
        engine_->frame(events, kFrame, static_cast<double>(frames_) / 60.0);
    }

    GameWorld world_;
    engine::SdlHost host_;
    std::unique_ptr<engine::Engine> engine_;
    long frames_ = 0;
};

/// The same game headless, tapped at canvas points as the scenario runner's `tap ... at X,Y` does.
class HeadlessGame {
public:
    HeadlessGame() { world_.start(); }

    /// What a tap there reaches: the topmost control under it, as `tap` checks, and what it pressed.
    Reached tap(Vec2 canvas, std::string& onTop) {
        auto& e = world_.w.engine();
        onTop = nameOf(engine::PointerRouter::hitTest(*e.scene(), canvas));
        e.pointer().forget();
        const Vec2 screen = e.view().canvasToScreen(canvas);
        world_.w.frames(1, {{InputEvent::Kind::PointerDown, screen, 0}, {InputEvent::Kind::FingerDown, screen, 1}});
        Reached r{nameOf(e.pointer().lastPressed()), {}};
        world_.w.frames(1, {{InputEvent::Kind::PointerUp, screen, 0}, {InputEvent::Kind::FingerUp, screen, 1}});
        r.clicked = nameOf(e.pointer().lastClicked());
        return r;
    }

    engine::Scene& scene() { return *world_.w.engine().scene(); }
    void wait() { world_.w.frames(30); }

    bool overlayCovers(Vec2 canvas) {
        const auto& o = world_.w.engine().adOverlay();
        return o.modal() || o.covers(canvas);
    }

private:
    GameWorld world_;
};

/// The window point nearest above a canvas point, the inverse of canvasUnder.
void windowPointOver(Vec2 canvas, int windowW, int windowH, int outputW, int outputH, int& x, int& y) {
    const float scale = std::min(static_cast<float>(outputW) / 1080.0F, static_cast<float>(outputH) / 1920.0F);
    const float left = (static_cast<float>(outputW) - 1080.0F * scale) / 2;
    const float top = (static_cast<float>(outputH) - 1920.0F * scale) / 2;
    x = static_cast<int>(std::lround((canvas.x * scale + left) * static_cast<float>(windowW) / static_cast<float>(outputW)));
    y = static_cast<int>(std::lround((canvas.y * scale + top) * static_cast<float>(windowH) / static_cast<float>(outputH)));
}

TEST(WindowTaps, AClickInAWindowReachesWhatAHeadlessTapReachesUnderIt) {
    std::string why;
    const auto installed = engine::findFonts(why);
    ASSERT_TRUE(installed) << why;
    const engine::GameFonts fonts = engine::readFonts(*installed);
    struct Size {
        int w, h;
        const char* what;
    };
    const Size sizes[] = {
        {540, 960, "half the canvas, filled"},
        {390, 844, "a phone: bars above and below"},
        {800, 900, "wide: bars left and right"},
    };
    for (const auto& [w, h, what] : sizes) {
        WindowGame window(w, h, fonts);
        HeadlessGame headless;
        int ow = 0, oh = 0;
        window.outputSize(ow, oh);
        ASSERT_GT(ow, 0);
        std::set<std::string> clicked;
        std::map<std::string, int> tried;
        auto tryPoint = [&](int x, int y) {
            const Vec2 canvas = canvasUnder({static_cast<float>(x), static_cast<float>(y)}, w, h, ow, oh);
            std::string onTop;
            const bool overlay = headless.overlayCovers(canvas);
            const Reached byTap = headless.tap(canvas, onTop);
            const Reached byClick = window.click(x, y);
            std::ostringstream where;
            where << w << " x " << h << " (" << what << "), window point " << x << "," << y << ", canvas " << canvas.x << ","
                  << canvas.y;
            if (!overlay) {
                EXPECT_EQ(byTap.pressed, onTop) << where.str() << ": the tap pressed what is not on top";
            }
            EXPECT_EQ(byClick.pressed, byTap.pressed) << where.str() << ": the click pressed another";
            EXPECT_EQ(byClick.clicked, byTap.clicked) << where.str() << ": the click clicked another";
            if (byTap.clicked != "nothing") clicked.insert(byTap.clicked);
            return byClick.clicked == byTap.clicked && byClick.pressed == byTap.pressed;
        };
        // A grid of window points off any round number, the bars included.
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (!tryPoint((w * (2 * col + 1)) / 10 + row % 3, (h * (2 * row + 1)) / 14 + col % 2)) return;
        // The controls on whatever shows, one after another, at their middles and just inside their
        // corners, where a point mapped a pixel off lands on something else.
        for (int round = 0; round < 150; ++round) {
            std::vector<engine::SceneObject*> controls;
            engine::Scene& scene = headless.scene();
            for (engine::SceneObject* o : scene.allObjects())
                if ((o->button || o->toggle) && o->activeInHierarchy() &&
                    engine::PointerRouter::hitTest(scene, o->canvasRect().centre()) == o)
                    controls.push_back(o);
            if (controls.empty()) {
                headless.wait();
                window.wait();
                continue;
            }
            // The one tried least so far, so that the walk goes on to new views.
            engine::SceneObject* next = controls.front();
            for (engine::SceneObject* c : controls)
                if (tried[c->name()] < tried[next->name()]) next = c;
            ++tried[next->name()];
            const engine::Rect r = next->canvasRect();
            const Vec2 at[] = {r.centre(), {r.x + 4, r.y + 4}, {r.x + r.w - 4, r.y + r.h - 4}};
            int x = 0, y = 0;
            windowPointOver(at[round % 3], w, h, ow, oh, x, y);
            if (!tryPoint(x, y)) return;
        }
        EXPECT_GT(clicked.size(), 30U) << w << " x " << h << ": the walk clicked few controls";
    }
}

}  // namespace
