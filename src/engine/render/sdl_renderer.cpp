#include "engine/render/sdl_renderer.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cmath>
#include <stdexcept>

#include "engine/core/log.hpp"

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

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::filesystem::path dataDir, std::filesystem::path fontFile)
    : renderer_(renderer), dataDir_(std::move(dataDir)), fontFile_(std::move(fontFile)) {
    if (!TTF_WasInit() && TTF_Init() != 0) throw std::runtime_error(std::string("cannot start text drawing: ") + TTF_GetError());
    if (!font(32)) throw std::runtime_error("cannot open the font " + fontFile_.string() + ": " + TTF_GetError());
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() {
    for (auto& [_, c] : pictures_) SDL_DestroyTexture(c.texture);
    for (auto& [_, c] : texts_) SDL_DestroyTexture(c.texture);
    for (auto& [_, f] : fonts_) TTF_CloseFont(f);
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

TTF_Font* SdlRenderer::font(int pixels) {
    pixels = std::max(pixels, 4);
    if (auto it = fonts_.find(pixels); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(fontFile_.string().c_str(), pixels);
    if (f) fonts_[pixels] = f;
    return f;
}

void SdlRenderer::drawText(const Text& text, const Rect& screen, float scale) {
    if (text.color.a <= 0) return;
    const int px = static_cast<int>(std::lround(text.size * scale));
    const SDL_Color c = sdlColour({text.color.r, text.color.g, text.color.b, 1});
    const int wrap = std::max(1, static_cast<int>(screen.w));
    const std::string key = text.text + "|" + std::to_string(px) + "|" + std::to_string(wrap) + "|" +
                            std::to_string(static_cast<int>(text.align)) + "|" + Color{text.color.r, text.color.g, text.color.b, 1}.hex();
    SDL_Texture* tex = nullptr;
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUsed = frame_;
        tex = it->second.texture;
    } else {
        TTF_Font* f = font(px);
        if (!f) return;
        TTF_SetFontWrappedAlign(f, text.align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                   : text.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                    : TTF_WRAPPED_ALIGN_CENTER);
        SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.text.c_str(), c, static_cast<Uint32>(wrap));
        if (!s) return;
        tex = SDL_CreateTextureFromSurface(renderer_, s);
        const size_t bytes = static_cast<size_t>(s->w) * static_cast<size_t>(s->h) * 4;
        SDL_FreeSurface(s);
        if (!tex) return;
        texts_[key] = {tex, bytes, frame_};
        bytes_ += bytes;
    }
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    float x = screen.x;
    if (text.align == TextAlign::Centre) x = screen.x + (screen.w - static_cast<float>(tw)) / 2;
    if (text.align == TextAlign::Right) x = screen.x + screen.w - static_cast<float>(tw);
    const SDL_FRect dst{x, screen.y + (screen.h - static_cast<float>(th)) / 2, static_cast<float>(tw), static_cast<float>(th)};
    SDL_SetTextureAlphaMod(tex, sdlColour(text.color).a);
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
