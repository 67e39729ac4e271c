#pragma once
// The SDL side of the app: a window (SDL's software renderer on a desktop
// unless SDL_RENDER_DRIVER names another) or, headless, a software renderer
// on an offscreen surface; the event pump that turns SDL events into
// InputEvents.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/input.hpp"
#include "engine/render/game_font.hpp"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class GameFiles;
class SdlRenderer;

class SdlHost {
public:
    /// Throws std::runtime_error with a one-line reason (no display, no font...). `fonts` is
    /// called once the display is open and before the window is, so that the faces can be read
    /// beside SDL's set-up; it throws std::runtime_error when they cannot be had.
    SdlHost(bool headless, std::shared_ptr<const GameFiles> files, const std::function<GameFonts()>& fonts);
    /// A window of this many points across and down.
    struct UnseenWindow {
        int width = 0;
        int height = 0;
    };
    /// A window of the size given on SDL's offscreen video driver (or the one SDL_VIDEODRIVER
    /// names, even one that shows nothing): the window's own drawing and event path where there
    /// is no display, for tests.
    SdlHost(UnseenWindow window, std::shared_ptr<const GameFiles> files, const std::function<GameFonts()>& fonts);
    ~SdlHost();
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    [[nodiscard]] SdlRenderer& renderer() noexcept { return *renderer_; }
    /// Pending window events as input events (nothing headless).
    void poll(std::vector<InputEvent>& out);
    /// Seconds since the host started.
    [[nodiscard]] double seconds() const;
    /// Frames per second of the window's display; 60 when it cannot be known.
    [[nodiscard]] double refreshRate() const;
    /// Sleeps until `seconds()` reaches the time given.
    void waitUntil(double seconds) const;
    /// True once after the window was uncovered or restored (its contents must be drawn again).
    bool takeExposed() noexcept;
    [[nodiscard]] bool headless() const noexcept { return headless_; }
    /// The window (none headless).
    [[nodiscard]] SDL_Window* window() const noexcept { return window_; }

private:
    SdlHost(bool headless, const UnseenWindow* unseen, std::shared_ptr<const GameFiles> files,
            const std::function<GameFonts()>& fonts);
    void toggleFullscreen();

    bool headless_;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    unsigned long long startTicks_ = 0;
    bool exposed_ = false;
    bool covering_ = false;          // full screen by covering the display (no window manager)
    int windowed_[4] = {0, 0, 0, 0};  // x, y, w, h before that
};

}  // namespace engine
