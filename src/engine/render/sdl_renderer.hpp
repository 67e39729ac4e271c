#pragma once
// Drawing through an SDL renderer (a window's or a software one on a surface).
// A picture comes from its prepared form when there is one wide enough (no
// rasterising on the frame thread), made the window's size once when the
// window is not the canvas's (so a frame copies, never resamples, a picture);
// else it is rasterised at about the width it is drawn. Either is kept while in
// use and reused at every smaller size, so a growing or shrinking picture is
// not rasterised again each frame. The prepared pictures' sources are all
// checked once, on a thread from the start (done by the first picture drawn):
// no picture file is opened after.
// Pictures and texts unused for a few seconds of game time are let go.
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/font_faces.hpp"
#include "engine/render/game_font.hpp"
#include "engine/render/prepared_picture.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/software_blend.hpp"

struct SDL_FPoint;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

class GameFiles;

class SdlRenderer final : public Renderer {
public:
    /// Does not own `renderer`; pictures come from `files`. Throws std::runtime_error when a
    /// font cannot be opened.
    SdlRenderer(SDL_Renderer* renderer, std::shared_ptr<const GameFiles> files, GameFonts fonts);
    /// Where a software renderer draws (its surface, or the window whose surface it is): turned and
    /// fading pictures are then drawn straight into those pixels by our own loops, not through SDL's
    /// rotation (a turned copy of the whole picture on every frame) or its general blend; the kept
    /// layer is drawn there too and copied from it.
    void setSoftwareTarget(SDL_Surface* surface, SDL_Window* window);
    /// Pictures from a data folder, the fonts from their files.
    SdlRenderer(SDL_Renderer* renderer, const std::filesystem::path& dataDir, const FontFiles& fonts);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    [[nodiscard]] Vec2 outputSize() const override;
    void beginFrame() override;
    void setClip(const Rect& screen) override;
    void fillRect(const Rect& screen, Color color, float rotation) override;
    void drawPicture(const std::string& picture, const Rect& screen, Color tint, float rotation) override;
    void drawText(const Text& text, const Rect& screen, float scale) override;
    std::vector<std::string> layoutText(const Text& text, float width) override;
    void setLanguage(const std::string& language) override;
    void drawLine(Vec2 a, Vec2 b, float width, Color color) override;
    void endFrame() override;
    bool screenshot(const std::filesystem::path& file, std::string& error) override;
    bool pictureIsOpaque(const std::string& picture) override;
    void advance(float seconds) override;
    bool beginLayer(std::uint64_t key) override;
    void endLayer() override;

    /// Lets go of every picture and text kept (their textures are lost after a render device
    /// reset, or memory is short); each is made again when next drawn.
    void dropTextures();

    [[nodiscard]] size_t cachedBytes() const noexcept { return bytes_; }
    /// Rasterisations of SVGs so far (prepared pictures do not count).
    [[nodiscard]] long rasterised() const noexcept { return rasterised_; }

private:
    struct Cached {
        SDL_Texture* texture = nullptr;
        size_t bytes = 0;
        double lastUsed = 0;
        int width = 0;
        int height = 0;
        bool opaque = false;
    };
    struct Prepared {
        bool checked = false;  // the source's hash compared with the index's
        bool usable = false;   // prepared from the current source
        PreparedEntry entry;
    };
    Cached* picture(const std::string& name, int width);
    const Prepared& prepared(const std::string& name);
    SDL_Texture* texture(const std::uint32_t* argb, int w, int h, int pitchBytes = 0);
    Cached* loadPrepared(const std::string& name, int width, std::uint64_t sourceHash);
    bool preparedPixels(const std::string& name, int width, std::uint64_t sourceHash, Pixels& out, PreparedHeader& header);
    [[nodiscard]] int onScreen(int canvasPixels) const;
    void checkSources();
    /// The software target's pixels inside the clip, locked, with what SDL has queued drawn first;
    /// false when there is none. unlockTarget() after.
    bool lockTarget(PixelsOut& out);
    void unlockTarget();
    /// `draw(in, out)` from `tex`'s pixels into the software target's by our own loop; false (nothing
    /// drawn) when there is no software target or the texture cannot be read.
    template <class Draw>
    bool drawInPixels(SDL_Texture* tex, const Draw& draw);
    /// A line's quad filled by our own loop into the software target's pixels.
    bool fillInPixels(const SDL_FPoint corners[4], Color color);
    SDL_Surface* softwareSurface() const;
    /// The frame's clear, if nothing has covered the whole output yet.
    void clearFirst();
    Cached* keep(const std::string& name, const std::vector<std::uint32_t>& argb, int w, int h, bool opaque);
    SDL_Texture* textTexture(const Text& text, float canvasWidth, int px);
    void sweep(bool overBudget);

    std::string readAll(const std::string& name) const;

    SDL_Renderer* renderer_;
    std::shared_ptr<const GameFiles> files_;
    FontFaces faces_;
    std::map<std::string, std::vector<Cached>> pictures_;  // by picture, one per width rasterised
    std::map<std::string, Prepared> prepared_;  // from DATA/prepared/index.txt
    std::map<std::string, Cached> texts_;
    std::map<std::string, bool> reported_;
    size_t bytes_ = 0;
    double now_ = 0;
    double lastSweep_ = 0;
    long rasterised_ = 0;
    bool sourcesChecked_ = false;
    std::future<std::vector<bool>> checking_;  // usable, in the order of prepared_
    long presented_ = 0;
    float scale_ = 1;  // output pixels per canvas pixel, as the scene drawer fits the canvas
    SDL_Surface* softSurface_ = nullptr;
    SDL_Window* softWindow_ = nullptr;
    int clip_[4] = {0, 0, 0, 0};  // x, y, w, h
    bool clipped_ = false;
    bool clearPending_ = false;
    // The kept bottom layer of the frame (one, the size of the output).
    SDL_Texture* layer_ = nullptr;
    std::uint64_t layerKey_ = 0;
    bool layerKept_ = false;
    bool layerChanged_ = false;  // its key changed on the last frame
    bool inLayer_ = false;
    double layerUsed_ = 0;
};

}  // namespace engine
