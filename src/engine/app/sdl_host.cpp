#include "engine/app/sdl_host.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <utility>

#include "engine/core/math.hpp"
#include "engine/render/sdl_renderer.hpp"

namespace engine {

namespace {

#if !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
// What SDL would set up on a desktop for programs that take typed text, and that this game, which
// reads only taps and keys, never uses: two thirds of SDL's start (about 20 ms) under a bare X server.
// Only while SDL starts: a browser the game opens later gets the environment as it was.
class UnusedDesktopServicesLeftOut {
public:
    UnusedDesktopServicesLeftOut() {
        // The input method's compose table (half a MB of text parsed before the window opens)
        // serves typed text only; keys still come as keys without it.
        set("XCOMPOSEFILE", "/dev/null");
        // With no session bus running (a bare X server), libdbus would first try to start one in a
        // child process, only to tell it about the screensaver or an input method, which nobody
        // would hear. (SDL does not try again once it failed.)
        if (!std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
            const char* runtime = std::getenv("XDG_RUNTIME_DIR");
            std::error_code ec;
            if (!runtime || !std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec))
                set("DBUS_SESSION_BUS_ADDRESS", "disabled:");
        }
    }
    ~UnusedDesktopServicesLeftOut() {
        for (const auto& [name, was] : saved_) {
            if (was) ::setenv(name, was->c_str(), 1);
            else ::unsetenv(name);
        }
    }
    UnusedDesktopServicesLeftOut(const UnusedDesktopServicesLeftOut&) = delete;
    UnusedDesktopServicesLeftOut& operator=(const UnusedDesktopServicesLeftOut&) = delete;

private:
    void set(const char* name, const char* value) {
        const char* was = std::getenv(name);
        saved_.emplace_back(name, was ? std::optional<std::string>(was) : std::nullopt);
        ::setenv(name, value, 1);
    }

    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};
#endif

}  // namespace

SdlHost::SdlHost(bool headless, std::shared_ptr<const GameFiles> files, const std::function<GameFonts()>& fonts)
    : SdlHost(headless, nullptr, std::move(files), fonts) {}

SdlHost::SdlHost(UnseenWindow window, std::shared_ptr<const GameFiles> files, const std::function<GameFonts()>& fonts)
    : SdlHost(false, &window, std::move(files), fonts) {}

SdlHost::SdlHost(bool headless, const UnseenWindow* unseen, std::shared_ptr<const GameFiles> files,
                 const std::function<GameFonts()>& fonts)
    : headless_(headless) {
    if (headless || unseen) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    }
#if !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
    // (A page draws through the browser's GL, which sizes its canvas in device pixels; a phone too.)
    // A desktop window draws in software unless SDL_RENDER_DRIVER says otherwise: a frame costs a
    // few milliseconds there, while a GL context costs a tenth of a second and tens of MiB to set
    // up, and where GL is itself drawn in software (a virtual display) many times the CPU.
    // The window's own pixels then go to the display directly, not through a GL texture either.
    if (!headless && !SDL_GetHint(SDL_HINT_RENDER_DRIVER)) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    }
#endif
    // A mouse also acts as one finger, so touch-driven pieces work on the desktop.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
    int started = 0;
    {
#if !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
        const UnusedDesktopServicesLeftOut leftOut;
#endif
        started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    }
    if (started != 0) {
        throw std::runtime_error(std::string("cannot open a display (") + SDL_GetError() +
                                 "); run with --headless where there is no display");
    }
    // With no display SDL may settle for a driver that shows nothing; a window nobody sees is no use.
    if (const char* driver = SDL_GetCurrentVideoDriver();
        !headless && !unseen && driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy")) {
        SDL_Quit();
        throw std::runtime_error("no display to open a window on (only the \"" + std::string(driver) +
                                 "\" video driver); run with --headless where there is no display");
    }
    GameFonts faces;
    try {
        faces = fonts();
    } catch (...) {
        SDL_Quit();
        throw;
    }
    IMG_Init(IMG_INIT_PNG);
    if (headless) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight), 32,
                                                  SDL_PIXELFORMAT_ARGB8888);
        if (surface_) sdlRenderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (!sdlRenderer_) throw std::runtime_error(std::string("cannot make the offscreen renderer: ") + SDL_GetError());
    } else {
        SDL_DisplayMode mode{};
        int h = 960;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.h > 0) h = std::max(480, mode.h * 85 / 100);
        int w = h * 9 / 16;
        if (unseen) {
            w = unseen->width;
            h = unseen->height;
        }
        window_ = SDL_CreateWindow("Wardrobe of Worlds", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_)
            throw std::runtime_error(std::string("cannot open a window (") + SDL_GetError() +
                                     "); run with --headless where there is no display");
        sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
#if defined(__EMSCRIPTEN__)
        // Without WebGL a page draws in software, into a picture of the window's size in points, which
        // a canvas of device pixels shows in its top-left corner. The window is made again in CSS
        // pixels, and the browser stretches the canvas over the page.
        if (!sdlRenderer_) {
            SDL_DestroyWindow(window_);
            window_ = SDL_CreateWindow("Wardrobe of Worlds", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                       SDL_WINDOW_RESIZABLE);
            if (!window_) throw std::runtime_error(std::string("cannot open a window (") + SDL_GetError() + ")");
        }
#endif
        if (!sdlRenderer_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!sdlRenderer_) throw std::runtime_error(std::string("cannot make a renderer: ") + SDL_GetError());
    }
    renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_, std::move(files), std::move(faces));
    if (SDL_RendererInfo info{}; SDL_GetRendererInfo(sdlRenderer_, &info) == 0 && std::string_view(info.name) == "software")
        renderer_->setSoftwareTarget(surface_, surface_ ? nullptr : window_);
    // A window's frames never wait on a file: what they show is made ahead, beside them.
    if (!headless) renderer_->loadAhead();
    startTicks_ = SDL_GetPerformanceCounter();
}

SdlHost::~SdlHost() {
    renderer_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    IMG_Quit();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
}

double SdlHost::refreshRate() const {
    SDL_DisplayMode mode{};
    const int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
    if (SDL_GetCurrentDisplayMode(std::max(display, 0), &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    return 60;
}

void SdlHost::waitUntil(double seconds) const {
    const double left = seconds - this->seconds();
    if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
}

bool SdlHost::takeExposed() noexcept { return std::exchange(exposed_, false); }

double SdlHost::seconds() const { return static_cast<double>(SDL_GetPerformanceCounter() - startTicks_) / static_cast<double>(SDL_GetPerformanceFrequency()); }

void SdlHost::toggleFullscreen() {
    if (!window_) return;
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    int top = 0, left = 0, bottom = 0, right = 0;
    const bool framed = SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0 && (top | left | bottom | right) != 0;
    if (full || (framed && !covering_)) {
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    // No window manager frames the window, so none would make it full screen: SDL would then
    // take the window for the display's size while it stays as it was. The window itself is
    // moved over the whole display instead, and back, so its size is always what it seems.
    if (!covering_) {
        SDL_GetWindowPosition(window_, &windowed_[0], &windowed_[1]);
        SDL_GetWindowSize(window_, &windowed_[2], &windowed_[3]);
        SDL_Rect display{0, 0, 0, 0};
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display) != 0) return;
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, display.x, display.y);
        SDL_SetWindowSize(window_, display.w, display.h);
    } else {
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, windowed_[2], windowed_[3]);
        SDL_SetWindowPosition(window_, windowed_[0], windowed_[1]);
    }
    covering_ = !covering_;
}

void SdlHost::poll(std::vector<InputEvent>& out) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (headless_ && e.type != SDL_QUIT) continue;  // headless: only a signal to stop
        int ww = 1, wh = 1, ow = 1, oh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GetRendererOutputSize(sdlRenderer_, &ow, &oh);
        // Mouse coordinates come in window points; drawing is in output pixels.
        const float sx = static_cast<float>(ow) / static_cast<float>(std::max(ww, 1));
        const float sy = static_cast<float>(oh) / static_cast<float>(std::max(wh, 1));
        switch (e.type) {
            case SDL_QUIT: out.push_back({InputEvent::Kind::Quit, {}, 0}); break;
            case SDL_APP_WILLENTERBACKGROUND: out.push_back({InputEvent::Kind::Background, {}, 0}); break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    out.push_back({InputEvent::Kind::Resized, {static_cast<float>(ow), static_cast<float>(oh)}, 0});
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) out.push_back({InputEvent::Kind::Background, {}, 0});
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_RESTORED) exposed_ = true;
                break;
            case SDL_KEYDOWN:
                if (e.key.repeat) break;
                // Full screen is the window's business; the key still goes on to the game.
                if (e.key.keysym.sym == SDLK_F11) toggleFullscreen();
                // A phone's back key is the way back, as Escape is on a keyboard.
                out.push_back(InputEvent::keyDown(e.key.keysym.sym == SDLK_AC_BACK ? "Escape" : SDL_GetKeyName(e.key.keysym.sym)));
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT)
                    out.push_back({InputEvent::Kind::PointerDown, {static_cast<float>(e.button.x) * sx, static_cast<float>(e.button.y) * sy}, 0});
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT)
                    out.push_back({InputEvent::Kind::PointerUp, {static_cast<float>(e.button.x) * sx, static_cast<float>(e.button.y) * sy}, 0});
                break;
            case SDL_MOUSEMOTION:
                out.push_back({InputEvent::Kind::PointerMove, {static_cast<float>(e.motion.x) * sx, static_cast<float>(e.motion.y) * sy}, 0});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                const auto kind = e.type == SDL_FINGERDOWN ? InputEvent::Kind::FingerDown
                                  : e.type == SDL_FINGERUP ? InputEvent::Kind::FingerUp
                                                           : InputEvent::Kind::FingerMove;
                out.push_back({kind, {e.tfinger.x * static_cast<float>(ow), e.tfinger.y * static_cast<float>(oh)},
                               static_cast<long>(e.tfinger.fingerId)});
                break;
            }
            default: break;
        }
    }
}

}  // namespace engine
