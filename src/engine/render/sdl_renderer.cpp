#include "engine/render/sdl_renderer.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cmath>
#include <stdexcept>

#include "engine/core/log.hpp"
#include "engine/render/text_layout.hpp"

namespace engine {

namespace {

// Pictures not drawn for this many frames are let go (hidden views cost no memory).
constexpr long kIdleFrames = 120;
// And the whole cache stays under this many bytes of pixels.
constexpr size_t kBudgetBytes = size_t{384} << 20;

SDL_Color sdlColour(Color c) {
    auto b = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0F, 1.0F) * 255.0F)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

/// The four corners of a rect turned about its centre.
void corners(const Rect& r, float degrees, SDL_FPoint out[4]) {
    const float rad = degrees * 3.14159265F / 180.0F;
    const float cs = std::cos(rad), sn = std::sin(rad);
    const Vec2 c = r.centre();
    const Vec2 local[4] = {{-r.w / 2, -r.h / 2}, {r.w / 2, -r.h / 2}, {r.w / 2, r.h / 2}, {-r.w / 2, r.h / 2}};
    for (int i = 0; i < 4; ++i) out[i] = {c.x + local[i].x * cs - local[i].y * sn, c.y + local[i].x * sn + local[i].y * cs};
}

void quad(SDL_Renderer* r, const SDL_FPoint p[4], Color color) {
    const SDL_Color c = sdlColour(color);
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {p[i], c, {0, 0}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(r, nullptr, v, 4, idx, 6);
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::filesystem::path dataDir, FontFiles fonts)
    : renderer_(renderer), dataDir_(std::move(dataDir)), faces_(std::move(fonts)) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() {
    for (auto& [_, c] : pictures_) SDL_DestroyTexture(c.texture);
    for (auto& [_, c] : texts_) SDL_DestroyTexture(c.texture);
}

Vec2 SdlRenderer::outputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlRenderer::beginFrame() {
    ++frame_;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::setClip(const Rect& screen) {
    const SDL_Rect r{static_cast<int>(std::lround(screen.x)), static_cast<int>(std::lround(screen.y)),
                     static_cast<int>(std::lround(screen.w)), static_cast<int>(std::lround(screen.h))};
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderer::fillRect(const Rect& screen, Color color, float rotation) {
    if (color.a <= 0) return;
    SDL_FPoint p[4];
    corners(screen, rotation, p);
    quad(renderer_, p, color);
}

SDL_Texture* SdlRenderer::picture(const std::string& name, int w, int h) {
    const std::string key = name + "@" + std::to_string(w) + "x" + std::to_string(h);
    if (auto it = pictures_.find(key); it != pictures_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    const auto path = dataDir_ / name;
    SDL_Surface* surface = nullptr;
    if (path.extension() == ".svg") {
        SDL_RWops* rw = SDL_RWFromFile(path.string().c_str(), "rb");
        // Rasterised at the drawn width, height following the picture's own shape.
        if (rw) surface = IMG_LoadSizedSVG_RW(rw, w, 0);
        if (rw) SDL_RWclose(rw);
    } else {
        surface = IMG_Load(path.string().c_str());
    }
    if (!surface) {
        if (!reported_[name]) Log::error("Cannot draw picture " + path.string() + ": " + IMG_GetError());
        reported_[name] = true;
        return nullptr;
    }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surface);
    const size_t bytes = static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h) * 4;
    SDL_FreeSurface(surface);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    pictures_[key] = {tex, bytes, frame_};
    bytes_ += bytes;
    (void)h;
    return tex;
}

void SdlRenderer::drawPicture(const std::string& name, const Rect& screen, Color tint, float rotation) {
    if (tint.a <= 0 || screen.w < 1 || screen.h < 1) return;
    SDL_Texture* tex = picture(name, static_cast<int>(std::lround(screen.w)), static_cast<int>(std::lround(screen.h)));
    if (!tex) {
        fillRect(screen, {1, 0, 1, 1}, rotation);  // loud placeholder for a picture that failed
        return;
    }
    const SDL_Color c = sdlColour(tint);
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    const SDL_FRect dst{screen.x, screen.y, screen.w, screen.h};
    SDL_RenderCopyExF(renderer_, tex, nullptr, &dst, rotation, nullptr, SDL_FLIP_NONE);
}

std::vector<std::string> SdlRenderer::layoutText(const Text& text, float width) { return faces_.layout(text, width); }

SDL_Texture* SdlRenderer::textTexture(const Text& text, float canvasWidth, int px) {
    const std::string key = text.text + "|" + std::to_string(text.size) + "|" + std::to_string(px) + "|" +
                            std::to_string(std::lround(canvasWidth)) + "|" + std::to_string(static_cast<int>(text.align));
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    // Broken into lines at the canvas size, so the lines are the same at every window size.
    const auto lines = faces_.layout(text, canvasWidth);
    const bool japanese = hasJapanese(text.text);
    const int lineHeight = faces_.lineHeight(px);
    std::vector<SDL_Surface*> drawn;
    int w = 1;
    for (const auto& line : lines) {
        drawn.push_back(faces_.renderLine(line, px, japanese));
        if (drawn.back()) w = std::max(w, drawn.back()->w);
    }
    const int h = std::max(1, lineHeight * static_cast<int>(lines.size()));
    SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (size_t i = 0; i < drawn.size(); ++i) {
        SDL_Surface* s = drawn[i];
        if (!s) continue;
        if (block) {
            int x = 0;
            if (text.align == TextAlign::Centre) x = (w - s->w) / 2;
            if (text.align == TextAlign::Right) x = w - s->w;
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
            SDL_Rect dst{x, static_cast<int>(i) * lineHeight, s->w, s->h};
            SDL_BlitSurface(s, nullptr, block, &dst);
        }
        SDL_FreeSurface(s);
    }
    if (!block) return nullptr;
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, block);
    const size_t bytes = static_cast<size_t>(block->w) * static_cast<size_t>(block->h) * 4;
    SDL_FreeSurface(block);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    texts_[key] = {tex, bytes, frame_};
    bytes_ += bytes;
    return tex;
}

void SdlRenderer::drawText(const Text& text, const Rect& screen, float scale) {
    if (text.color.a <= 0 || scale <= 0) return;
    const int px = static_cast<int>(std::lround(text.size * scale));
    SDL_Texture* tex = textTexture(text, screen.w / scale, px);
    if (!tex) return;
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    float x = screen.x;
    if (text.align == TextAlign::Centre) x = screen.x + (screen.w - static_cast<float>(tw)) / 2;
    if (text.align == TextAlign::Right) x = screen.x + screen.w - static_cast<float>(tw);
    const SDL_FRect dst{x, screen.y + (screen.h - static_cast<float>(th)) / 2, static_cast<float>(tw), static_cast<float>(th)};
    const SDL_Color c = sdlColour(text.color);
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    SDL_RenderCopyF(renderer_, tex, nullptr, &dst);
}

void SdlRenderer::drawLine(Vec2 a, Vec2 b, float width, Color color) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    if (len <= 0) return;
    const float nx = -dy / len * width / 2, ny = dx / len * width / 2;
    const SDL_FPoint p[4] = {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}};
    quad(renderer_, p, color);
}

void SdlRenderer::evict() {
    auto sweep = [this](std::map<std::string, Cached>& cache, bool overBudget) {
        for (auto it = cache.begin(); it != cache.end();) {
            const bool idle = frame_ - it->second.lastUsed > kIdleFrames;
            if (idle || (overBudget && it->second.lastUsed < frame_)) {
                bytes_ -= it->second.bytes;
                SDL_DestroyTexture(it->second.texture);
                it = cache.erase(it);
            } else {
                ++it;
            }
        }
    };
    sweep(pictures_, bytes_ > kBudgetBytes);
    sweep(texts_, bytes_ > kBudgetBytes);
}

void SdlRenderer::endFrame() {
    evict();
    SDL_RenderPresent(renderer_);
}

bool SdlRenderer::screenshot(const std::filesystem::path& file, std::string& error) {
    const Vec2 size = outputSize();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(size.x), static_cast<int>(size.y), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        error = SDL_GetError();
        return false;
    }
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0;
    if (!ok) error = SDL_GetError();
    if (ok) {
        std::error_code ec;
        if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
        ok = IMG_SavePNG(s, file.string().c_str()) == 0;
        if (!ok) error = IMG_GetError();
    }
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace engine
