#include "engine/render/sdl_renderer.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cmath>
#include <future>
#include <stdexcept>

#include "engine/core/log.hpp"
#include "engine/files/game_files.hpp"
#include "engine/render/picture_raster.hpp"
#include "engine/render/picture_scale.hpp"
#include "engine/render/png_writer.hpp"
#include "engine/render/software_blend.hpp"
#include "engine/render/text_layout.hpp"

namespace engine {

namespace {

// Pictures and texts unused for this long (game time) are let go, drawn frames or not.
constexpr double kIdleSeconds = 4.0;
// And the whole cache stays under this many bytes of pixels.
constexpr size_t kBudgetBytes = size_t{64} << 20;

SDL_Color sdlColour(Color c) {
    auto b = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0F, 1.0F) * 255.0F)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

std::uint32_t argbOf(SDL_Color c) {
    return static_cast<std::uint32_t>(c.a) << 24 | static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.b;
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
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {p[i], c, {0, 0}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(r, nullptr, v, 4, idx, 6);
}

/// A width to rasterise at for one drawn at `w`: rounded up to a quarter of its octave, so a
/// picture growing in a clip is rasterised a few times, not on every frame.
int rasterWidth(int w) {
    int octave = 1;
    while (octave * 2 <= w) octave *= 2;
    const int step = std::max(8, octave / 4);
    return (w + step - 1) / step * step;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, const std::filesystem::path& dataDir, const FontFiles& fonts)
    : SdlRenderer(renderer, std::make_shared<FolderFiles>(dataDir), readFonts(fonts)) {}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::shared_ptr<const GameFiles> files, GameFonts fonts)
    : renderer_(renderer), files_(std::move(files)), faces_(std::move(fonts)) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (auto& [name, entry] : parsePreparedIndex(readAll(kPreparedIndex))) prepared_[name].entry = std::move(entry);
    // The sources are read and hashed beside the start-up (scene, sounds, window), not before the first picture.
    std::vector<std::pair<std::string, std::uint64_t>> sources;
    for (const auto& [name, p] : prepared_) sources.emplace_back(name, p.entry.sourceHash);
#ifdef __EMSCRIPTEN__
    // A page has no threads to spare (a thread there would never run): the check runs when first asked for.
    constexpr auto kBeside = std::launch::deferred;
#else
    constexpr auto kBeside = std::launch::async;
#endif
    checking_ = std::async(kBeside, [files = files_, sources = std::move(sources)] {
        std::vector<bool> usable;
        std::string bytes, why;
        for (const auto& [name, hash] : sources) usable.push_back(files->read(name, bytes, why) && contentHash(bytes) == hash);
        return usable;
    });
}

std::string SdlRenderer::readAll(const std::string& name) const {
    std::string bytes, why;
    if (!files_->read(name, bytes, why)) return {};
    return bytes;
}

SdlRenderer::~SdlRenderer() {
    if (checking_.valid()) checking_.wait();
    for (auto& [_, list] : pictures_)
        for (auto& c : list) SDL_DestroyTexture(c.texture);
    for (auto& [_, c] : texts_) SDL_DestroyTexture(c.texture);
    if (layer_) SDL_DestroyTexture(layer_);
}

Vec2 SdlRenderer::outputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlRenderer::beginFrame() {
    // Pictures are kept at the window's size: a new size, new pictures.
    const Vec2 out = outputSize();
    const float scale = std::min(out.x / kCanvasWidth, out.y / kCanvasHeight);
    if (std::abs(scale - scale_) > 1e-4F) {
        dropTextures();
        scale_ = scale;
    }
    clipped_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Cleared before the first thing drawn, unless that covers the whole output (a kept layer, a
    // full opaque fill): a full clear is as dear as a full copy in software.
    clearPending_ = true;
}

void SdlRenderer::clearFirst() {
    if (!clearPending_) return;
    clearPending_ = false;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);  // the whole target, whatever the clip
}

void SdlRenderer::setClip(const Rect& screen) {
    const SDL_Rect r{static_cast<int>(std::lround(screen.x)), static_cast<int>(std::lround(screen.y)),
                     static_cast<int>(std::lround(screen.w)), static_cast<int>(std::lround(screen.h))};
    SDL_RenderSetClipRect(renderer_, &r);
    clip_[0] = r.x;
    clip_[1] = r.y;
    clip_[2] = r.w;
    clip_[3] = r.h;
    clipped_ = true;
}

void SdlRenderer::fillRect(const Rect& screen, Color color, float rotation) {
    if (color.a <= 0) return;
    if (rotation != 0) {
        clearFirst();
        SDL_FPoint p[4];
        corners(screen, rotation, p);
        quad(renderer_, p, color);
        return;
    }
    // Unrotated: a plain fill, and an opaque one is a store, not a blend.
    const SDL_Color c = sdlColour(color);
    const Vec2 out = outputSize();
    const bool clipCovers = !clipped_ || (clip_[0] <= 0 && clip_[1] <= 0 && clip_[0] + clip_[2] >= out.x && clip_[1] + clip_[3] >= out.y);
    if (c.a == 255 && clipCovers && screen.x <= 0 && screen.y <= 0 && screen.x + screen.w >= out.x && screen.y + screen.h >= out.y)
        clearPending_ = false;  // this fill is the clear
    clearFirst();
    SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    const SDL_FRect r{screen.x, screen.y, screen.w, screen.h};
    SDL_RenderFillRectF(renderer_, &r);
}

const SdlRenderer::Prepared& SdlRenderer::prepared(const std::string& name) {
    static const Prepared none;
    auto it = prepared_.find(name);
    if (it == prepared_.end()) return none;
    if (!sourcesChecked_) checkSources();
    return it->second;
}

void SdlRenderer::checkSources() {
    // All at once (a few MB of SVG, a few ms), so that no picture file is opened while playing.
    sourcesChecked_ = true;
    const std::vector<bool> usable = checking_.get();
    size_t i = 0;
    for (auto& [name, p] : prepared_) {
        p.checked = true;
        p.usable = usable.at(i++);
    }
}

int SdlRenderer::onScreen(int canvasPixels) const { return std::max(1, static_cast<int>(std::lround(static_cast<float>(canvasPixels) * scale_))); }

bool SdlRenderer::preparedPixels(const std::string& name, int width, std::uint64_t sourceHash, Pixels& out, PreparedHeader& h) {
    const std::string bytes = readAll(preparedName(name, width));
    if (!decodePrepared(bytes, h, out.argb) || h.sourceHash != sourceHash) return false;
    out.width = h.width;
    out.height = h.height;
    if (std::abs(scale_ - 1) > 1e-4F) out = scalePixels(out, onScreen(h.width), onScreen(h.height));
    return true;
}

SDL_Texture* SdlRenderer::texture(const std::uint32_t* argb, int w, int h, int pitchBytes) {
    // Readable in software (a fade or a turn reads it), at no cost there.
    const int access = softwareSurface() ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
    SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, access, w, h);
    if (!tex) return nullptr;
    SDL_UpdateTexture(tex, nullptr, argb, pitchBytes ? pitchBytes : w * 4);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);  // drawn smaller in a smaller window, or in a clip
    return tex;
}

SdlRenderer::Cached* SdlRenderer::keep(const std::string& name, const std::vector<std::uint32_t>& argb, int w, int h, bool opaque) {
    SDL_Texture* tex = texture(argb.data(), w, h);
    if (!tex) return nullptr;
    const size_t bytes = argb.size() * 4;
    auto& list = pictures_[name];
    list.push_back({tex, bytes, now_, w, h, opaque});
    bytes_ += bytes;
    return &list.back();
}

SdlRenderer::Cached* SdlRenderer::loadPrepared(const std::string& name, int width, std::uint64_t sourceHash) {
    if (std::abs(scale_ - 1) > 1e-4F) {
        // Made the window's size once here, so no frame resamples it.
        Pixels px;
        PreparedHeader h;
        if (!preparedPixels(name, width, sourceHash, px, h)) return nullptr;
        return keep(name, px.argb, px.width, px.height, h.opaque);
    }
    const std::string bytes = readAll(preparedName(name, width));
    PreparedHeader h;
    if (!readPreparedHeader(bytes, h) || h.sourceHash != sourceHash) return nullptr;
    // Decoded straight into the texture's memory.
    SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, h.width, h.height);
    if (!tex) return nullptr;
    void* pixels = nullptr;
    int pitch = 0;
    bool ok = SDL_LockTexture(tex, nullptr, &pixels, &pitch) == 0;
    if (ok && pitch == h.width * 4) {
        ok = decodePreparedInto(bytes, h, static_cast<std::uint32_t*>(pixels));
        SDL_UnlockTexture(tex);
    } else if (ok) {
        SDL_UnlockTexture(tex);
        std::vector<std::uint32_t> argb;
        ok = decodePrepared(bytes, h, argb) && SDL_UpdateTexture(tex, nullptr, argb.data(), h.width * 4) == 0;
    }
    if (!ok) {
        SDL_DestroyTexture(tex);
        return nullptr;
    }
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    const size_t bytesKept = static_cast<size_t>(h.width) * static_cast<size_t>(h.height) * 4;
    auto& list = pictures_[name];
    list.push_back({tex, bytesKept, now_, h.width, h.height, h.opaque});
    bytes_ += bytesKept;
    return &list.back();
}

SdlRenderer::Cached* SdlRenderer::picture(const std::string& name, int width) {
    auto& list = pictures_[name];
    auto near = [width](int w) { return std::abs(w - width) <= 1; };
    auto use = [this](Cached* c) {
        c->lastUsed = now_;
        return c;
    };
    // Drawn at its own size: kept, or prepared. Else the smallest kept or prepared one at least as wide.
    for (auto& c : list)
        if (near(c.width)) return use(&c);
    const Prepared& prep = prepared(name);
    const std::vector<int> none;
    const auto& widths = prep.usable ? prep.entry.widths : none;
    int load = 0;
    for (int w : widths)
        if (near(onScreen(w))) load = w;
    Cached* wider = nullptr;
    for (auto& c : list)
        if (c.width >= width && (!wider || c.width < wider->width)) wider = &c;
    if (!load && wider) return use(wider);
    if (!load)
        for (int w : widths)
            if (onScreen(w) >= width) {
                load = w;
                break;
            }
    if (load)
        if (Cached* c = loadPrepared(name, load, prep.entry.sourceHash)) return c;
    const bool svg = name.ends_with(".svg");
    Pixels px;
    std::string error, bytes;
    if (!files_->read(name, bytes, error) || !rasterisePicture(bytes, svg, svg ? rasterWidth(width) : 0, px, error)) {
        if (!reported_[name]) Log::error("Cannot draw picture " + files_->describe(name) + ": " + error);
        reported_[name] = true;
        return nullptr;
    }
    ++rasterised_;
    return keep(name, px.argb, px.width, px.height, px.opaque());
}

bool SdlRenderer::pictureIsOpaque(const std::string& name) {
    if (const auto& p = prepared(name); p.usable) return p.entry.opaque;
    if (auto it = pictures_.find(name); it != pictures_.end() && !it->second.empty()) return it->second.front().opaque;
    return false;
}

void SdlRenderer::drawPicture(const std::string& name, const Rect& screen, Color tint, float rotation) {
    if (tint.a <= 0 || screen.w < 1 || screen.h < 1) return;
    clearFirst();
    Cached* pic = picture(name, static_cast<int>(std::lround(screen.w)));
    if (!pic) {
        fillRect(screen, {1, 0, 1, 1}, rotation);  // loud placeholder for a picture that failed
        return;
    }
    const SDL_Color c = sdlColour(tint);
    SDL_SetTextureColorMod(pic->texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(pic->texture, c.a);
    // An opaque picture at full alpha replaces what is under it: a copy, no blend.
    SDL_SetTextureBlendMode(pic->texture, pic->opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_FRect dst{screen.x, screen.y, screen.w, screen.h};
    // Within a pixel of its own size: drawn at it, a copy rather than a resampling.
    if (std::abs(screen.w - static_cast<float>(pic->width)) <= 1 && std::abs(screen.h - static_cast<float>(pic->height)) <= 1) {
        dst = {std::round(screen.x), std::round(screen.y), static_cast<float>(pic->width), static_cast<float>(pic->height)};
    }
    const bool tinted = c.r != 255 || c.g != 255 || c.b != 255;
    if (rotation == 0) {
        // A fade (an opaque picture at its own size, below full alpha): our own blend, SDL's general one is slow.
        const bool fading = pic->opaque && c.a < 255 && !tinted && dst.w == static_cast<float>(pic->width) && dst.h == static_cast<float>(pic->height);
        const auto fade = [&](const PixelsIn& in, const PixelsOut& out) { blendOpaque(in, static_cast<int>(dst.x), static_cast<int>(dst.y), c.a, out); };
        if (!fading || !drawInPixels(pic->texture, fade)) SDL_RenderCopyF(renderer_, pic->texture, nullptr, &dst);
        return;
    }
    // Turned: our own span rotation, not SDL's turned copy of the whole picture on every frame.
    const Vec2 centre = screen.centre();
    const auto turn = [&](const PixelsIn& in, const PixelsOut& out) {
        drawTurned(in, pic->opaque, centre.x, centre.y, screen.w, screen.h, rotation, c.a, out);
    };
    if (tinted || !drawInPixels(pic->texture, turn)) SDL_RenderCopyExF(renderer_, pic->texture, nullptr, &dst, rotation, nullptr, SDL_FLIP_NONE);
}

void SdlRenderer::setSoftwareTarget(SDL_Surface* surface, SDL_Window* window) {
    softSurface_ = surface;
    softWindow_ = window;
}

SDL_Surface* SdlRenderer::softwareSurface() const {
    if (softSurface_) return softSurface_;
    return softWindow_ ? SDL_GetWindowSurface(softWindow_) : nullptr;
}

bool SdlRenderer::lockTarget(PixelsOut& out) {
    SDL_Surface* target = softwareSurface();
    if (!target || (target->format->format != SDL_PIXELFORMAT_ARGB8888 && target->format->format != SDL_PIXELFORMAT_RGB888)) return false;
    SDL_RenderFlush(renderer_);  // what is queued before lands first
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
    SDL_Rect clip{0, 0, target->w, target->h};
    if (const SDL_Rect set{clip_[0], clip_[1], clip_[2], clip_[3]}; clipped_ && !SDL_IntersectRect(&set, &clip, &clip)) clip = {0, 0, 0, 0};
    out = {static_cast<std::uint32_t*>(target->pixels), target->pitch / 4, clip.x, clip.y, clip.x + clip.w, clip.y + clip.h};
    return true;
}

void SdlRenderer::unlockTarget() {
    if (SDL_Surface* target = softwareSurface(); target && SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
}

template <class Draw>
bool SdlRenderer::drawInPixels(SDL_Texture* tex, const Draw& draw) {
    // A texture that cannot be read (not made by us, or not in software) goes SDL's way.
    void* pixels = nullptr;
    int pitch = 0, w = 0, h = 0;
    if (SDL_QueryTexture(tex, nullptr, nullptr, &w, &h) != 0 || SDL_LockTexture(tex, nullptr, &pixels, &pitch) != 0) return false;
    PixelsOut out;
    const bool drawn = lockTarget(out);
    if (drawn) {
        draw({static_cast<const std::uint32_t*>(pixels), pitch / 4, w, h}, out);
        unlockTarget();
    }
    SDL_UnlockTexture(tex);
    return drawn;
}

bool SdlRenderer::fillInPixels(const SDL_FPoint corners[4], Color color) {
    PixelsOut out;
    if (!lockTarget(out)) return false;
    // At whole pixels, as SDL places a shape's corners.
    float xs[4], ys[4];
    for (int i = 0; i < 4; ++i) {
        xs[i] = std::trunc(corners[i].x);
        ys[i] = std::trunc(corners[i].y);
    }
    fillQuad(xs, ys, argbOf(sdlColour(color)), out);
    unlockTarget();
    return true;
}

std::vector<std::string> SdlRenderer::layoutText(const Text& text, float width) { return faces_.layout(text, width); }

void SdlRenderer::setLanguage(const std::string& language) {
    if (!faces_.setLanguage(language)) return;
    // Texts drawn in the other language's face are made again.
    for (auto& [_, c] : texts_) {
        SDL_DestroyTexture(c.texture);
        bytes_ -= c.bytes;
    }
    texts_.clear();
}

SDL_Texture* SdlRenderer::textTexture(const Text& text, float canvasWidth, int px) {
    const std::string key = text.text + "|" + std::to_string(text.size) + "|" + std::to_string(px) + "|" +
                            std::to_string(std::lround(canvasWidth)) + "|" + std::to_string(static_cast<int>(text.align));
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUsed = now_;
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
    // Readable in software, where our own loop draws it.
    SDL_Texture* tex = softwareSurface() ? texture(static_cast<const std::uint32_t*>(block->pixels), block->w, block->h, block->pitch)
                                         : SDL_CreateTextureFromSurface(renderer_, block);
    const size_t bytes = static_cast<size_t>(block->w) * static_cast<size_t>(block->h) * 4;
    SDL_FreeSurface(block);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    texts_[key] = {tex, bytes, now_, 0, 0, false};
    bytes_ += bytes;
    return tex;
}

void SdlRenderer::drawText(const Text& text, const Rect& screen, float scale) {
    if (text.color.a <= 0 || scale <= 0) return;
    clearFirst();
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
    // SDL's blend of a tinted text takes its slowest, general path. Placed as SDL places an unscaled
    // copy: its corner cut to whole pixels.
    const auto tinted = [&](const PixelsIn& in, const PixelsOut& out) { blendTinted(in, static_cast<int>(dst.x), static_cast<int>(dst.y), argbOf(c), out); };
    if (drawInPixels(tex, tinted)) return;
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    SDL_RenderCopyF(renderer_, tex, nullptr, &dst);
}

void SdlRenderer::drawLine(Vec2 a, Vec2 b, float width, Color color) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    if (len <= 0) return;
    clearFirst();
    const float nx = -dy / len * width / 2, ny = dx / len * width / 2;
    const SDL_FPoint p[4] = {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}};
    if (!fillInPixels(p, color)) quad(renderer_, p, color);
}

void SdlRenderer::sweep(bool overBudget) {
    // Over budget, everything not used in the last moment goes too.
    auto gone = [&](const Cached& c) { return now_ - c.lastUsed > kIdleSeconds || (overBudget && now_ - c.lastUsed > 0.25); };
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        auto& list = it->second;
        for (auto c = list.begin(); c != list.end();) {
            if (gone(*c)) {
                bytes_ -= c->bytes;
                SDL_DestroyTexture(c->texture);
                c = list.erase(c);
            } else {
                ++c;
            }
        }
        it = list.empty() ? pictures_.erase(it) : std::next(it);
    }
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (gone(it->second)) {
            bytes_ -= it->second.bytes;
            SDL_DestroyTexture(it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlRenderer::dropTextures() {
    for (auto& [_, list] : pictures_)
        for (auto& c : list) SDL_DestroyTexture(c.texture);
    for (auto& [_, c] : texts_) SDL_DestroyTexture(c.texture);
    pictures_.clear();
    texts_.clear();
    bytes_ = 0;
    // A render device reset loses the kept layer's texture too.
    if (layer_) SDL_DestroyTexture(layer_);
    layer_ = nullptr;
    layerKept_ = false;
}

bool SdlRenderer::beginLayer(std::uint64_t key) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    int lw = 0, lh = 0;
    if (layer_) SDL_QueryTexture(layer_, nullptr, nullptr, &lw, &lh);
    if (layer_ && (lw != w || lh != h)) {
        SDL_DestroyTexture(layer_);
        layer_ = nullptr;
        layerKept_ = false;
    }
    layerUsed_ = now_;
    if (layer_ && layerKept_ && layerKey_ == key) {
        clearPending_ = false;  // the copy covers the whole output
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_RenderCopy(renderer_, layer_, nullptr, nullptr);
        return true;
    }
    clearFirst();
    // A layer that changed on the last frame too (a fade in it) is drawn straight on the screen
    // until it holds still: keeping it would cost a full copy on every frame for nothing.
    const bool changing = key != layerKey_;
    layerKey_ = key;
    if (changing && layerChanged_) {
        layerKept_ = false;
        return false;
    }
    layerChanged_ = changing;
    if (!layer_) {
        layer_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!layer_) return false;  // drawn straight on the screen instead
        SDL_SetTextureBlendMode(layer_, SDL_BLENDMODE_NONE);
    }
    // In software it is drawn on the screen (just cleared: the layer is the frame's bottom), where
    // our own loops draw too, and copied from there at its end.
    if (!softwareSurface()) {
        if (SDL_SetRenderTarget(renderer_, layer_) != 0) return false;
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    inLayer_ = true;
    layerKept_ = false;
    return false;
}

void SdlRenderer::endLayer() {
    if (!inLayer_) return;
    inLayer_ = false;
    if (SDL_Surface* screen = softwareSurface()) {
        SDL_RenderFlush(renderer_);
        int w = 0, h = 0;
        SDL_QueryTexture(layer_, nullptr, nullptr, &w, &h);
        if (w != screen->w || h != screen->h || (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) != 0)) return;  // not kept
        layerKept_ = SDL_UpdateTexture(layer_, nullptr, screen->pixels, screen->pitch) == 0;
        if (SDL_MUSTLOCK(screen)) SDL_UnlockSurface(screen);
        return;
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderCopy(renderer_, layer_, nullptr, nullptr);
    layerKept_ = true;
}

void SdlRenderer::advance(float seconds) {
    now_ += seconds;
    if (now_ - lastSweep_ < 0.5 && bytes_ <= kBudgetBytes) return;
    lastSweep_ = now_;
    sweep(bytes_ > kBudgetBytes);
    if (layer_ && now_ - layerUsed_ > kIdleSeconds) {
        SDL_DestroyTexture(layer_);
        layer_ = nullptr;
        layerKept_ = false;
    }
}

void SdlRenderer::endFrame() {
    clearFirst();
    SDL_RenderPresent(renderer_);
    // A mark the start-up is measured by (bench/window_bench.sh).
    if (presented_++ == 0) Log::info("First frame presented");
}

bool SdlRenderer::screenshot(const std::filesystem::path& file, std::string& error) {
    clearFirst();
    const Vec2 size = outputSize();
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    std::vector<std::uint32_t> argb(static_cast<size_t>(w) * static_cast<size_t>(h));
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, argb.data(), w * 4) != 0) {
        error = SDL_GetError();
        return false;
    }
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    return writePng(file, argb.data(), w, h, error);
}

}  // namespace engine
