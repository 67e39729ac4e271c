#pragma once
// Drawing through an SDL renderer (a window's or a software one on a surface).
// Pictures are rasterised at the size they are drawn, on first use, and kept
// while they are in use; ones not drawn for a while are let go.
#include <filesystem>
#include <map>
#include <string>

#include "engine/render/font_faces.hpp"
#include "engine/render/renderer.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class SdlRenderer final : public Renderer {
public:
    /// Does not own `renderer`. Throws std::runtime_error when a font cannot be opened.
    SdlRenderer(SDL_Renderer* renderer, std::filesystem::path dataDir, FontFiles fonts);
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
    void drawLine(Vec2 a, Vec2 b, float width, Color color) override;
    void endFrame() override;
    bool screenshot(const std::filesystem::path& file, std::string& error) override;

    [[nodiscard]] size_t cachedBytes() const noexcept { return bytes_; }
    [[nodiscard]] size_t cachedPictures() const noexcept { return pictures_.size(); }

private:
    struct Cached {
        SDL_Texture* texture = nullptr;
        size_t bytes = 0;
        long lastUsed = 0;
    };
    SDL_Texture* picture(const std::string& name, int w, int h);
    SDL_Texture* textTexture(const Text& text, float canvasWidth, int px);
    void evict();

    SDL_Renderer* renderer_;
    std::filesystem::path dataDir_;
    FontFaces faces_;
    std::map<std::string, Cached> pictures_;
    std::map<std::string, Cached> texts_;
    std::map<std::string, bool> reported_;
    size_t bytes_ = 0;
    long frame_ = 0;
};

}  // namespace engine
