#include "engine/render/sdl_renderer.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <future>
#include <stdexcept>

#include "engine/core/log.hpp"
#include "engine/files/game_files.hpp"
#include "engine/render/picture_raster.hpp"
#include "engine/render/picture_scale.hpp"
#include "engine/render/png_writer.hpp"
#include "engine/render/software_blit.hpp"
#include "engine/render/text_layout.hpp"

namespace engine {

namespace {

// Pictures and texts unused for this long (game time) are let go, drawn frames or not.
constexpr double kIdleSeconds = 4.0;
// And the whole cache stays under this many bytes of pixels.
constexpr size_t kBudgetBytes = size_t{64} << 20;
// Loading ahead, a frame that waits spends up to this long making textures and texts; one that
// spent more than the second figure waits another frame, so a frame either makes or draws.
constexpr double kMakeBudgetMs = 1.0;
constexpr double kDrawAfterMs = 0.5;
// Making a layer apart, the pixels a frame draws of it, in screens (a whole-screen copy is one).
constexpr double kLayerScreensAFrame = 1.5;
// Copied into a texture this many pixels at a time (a few hundred microseconds).
constexpr int kBandPixels = 1 << 18;
// Textures let go, kept for reuse.
constexpr size_t kSpareBytes = size_t{24} << 20;

SDL_Color sdlColour(Color c) {
    auto b = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0F, 1.0F) * 255.0F)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

/// One pixel's worth of a colour, as our own pixel loops take it.
std::uint32_t argbOf(SDL_Color c) {
    return static_cast<std::uint32_t>(c.a) << 24 | static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.b;
}

/// The screen rect a rect turned about its centre covers.
Rect turnedBounds(const Rect& r, float degrees) {
    if (degrees == 0) return r;
    const float half = std::sqrt(r.w * r.w + r.h * r.h) / 2;
    const Vec2 c = r.centre();
    return {c.x - half, c.y - half, 2 * half, 2 * half};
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
    std::string index, why;
    if (files_->read(kPreparedIndex, index, why)) {
        for (auto& [name, entry] : parsePreparedIndex(index)) prepared_[name].entry = std::move(entry);
    } else if (files_->present(kPreparedIndex)) {
        Log::error("The prepared pictures cannot be used: " + why + "; every picture is drawn from its source");
    }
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

bool SdlRenderer::readPrepared(const std::string& name, int width, std::uint64_t sourceHash, std::string& bytes,
                               PreparedHeader& h, std::string& why) const {
    const std::string file = preparedName(name, width);
    if (!files_->read(file, bytes, why)) return false;
    if (readPreparedHeader(bytes, h) && h.sourceHash == sourceHash) return true;
    why = damagedPrepared(name, width);
    return false;
}

std::string SdlRenderer::damagedPrepared(const std::string& name, int width) const {
    return files_->describe(preparedName(name, width)) + " is damaged";
}

void SdlRenderer::drawFromSource(const std::string& name, const std::string& why) {
    // Once a picture: every later size of it falls back the same way.
    if (preparedFailed_.insert(name).second) Log::error("Prepared picture not used: " + why + "; drawing " + name + " from its source");
}

SdlRenderer::~SdlRenderer() {
    loader_.reset();  // its thread reads the index and the files
    if (checking_.valid()) checking_.wait();
    for (auto& [_, list] : pictures_)
        for (auto& c : list)
            if (c.texture) SDL_DestroyTexture(c.texture);
    for (auto& [_, c] : texts_)
        if (c.texture) SDL_DestroyTexture(c.texture);
    for (auto& u : uploads_)
        if (u.texture) SDL_DestroyTexture(u.texture);
    for (SDL_Texture* t : spare_) SDL_DestroyTexture(t);
    if (layer_) SDL_DestroyTexture(layer_);
}

Vec2 SdlRenderer::outputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlRenderer::updateScale() {
    // Pictures are kept at the window's size: a new size, new pictures.
    const Vec2 out = outputSize();
    const float scale = std::min(out.x / kCanvasWidth, out.y / kCanvasHeight);
    if (std::abs(scale - scale_) > 1e-4F) {
        dropTextures();
        scale_ = scale;
    }
}

void SdlRenderer::noteAbove(const Rect& screen) {
    if (!tracking_) return;
    // A pixel wider all round: smoothed edges and rounding.
    const int x0 = static_cast<int>(std::floor(screen.x)) - 1, y0 = static_cast<int>(std::floor(screen.y)) - 1;
    const int x1 = static_cast<int>(std::ceil(screen.x + screen.w)) + 1, y1 = static_cast<int>(std::ceil(screen.y + screen.h)) + 1;
    above_.push_back({x0, y0, x1 - x0, y1 - y0});
}

void SdlRenderer::noteTurned(const TurnedRows& rows) {
    if (!tracking_) return;
    // Exactly its spans: our turn writes nothing outside them.
    Spans& spans = turnedAbove_.emplace_back();
    spans.top = rows.top;
    spans.rows.reserve(rows.rows.size());
    for (const auto& r : rows.rows) spans.rows.push_back({r.from, r.to});
}

void SdlRenderer::beginFrame() {
    updateScale();
    layerAsked_ = false;
    layerAlone_ = false;
    above_.clear();
    turnedAbove_.clear();
    tracking_ = false;
    clipped_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Cleared before the first thing drawn, unless that covers the whole output (the kept layer, a
    // full opaque fill): in software a full clear is as dear as a full copy.
    clearPending_ = true;
    clearAround_.reset();
}

bool SdlRenderer::nearlyCoversOutput(const Rect& screen) const {
    const Vec2 out = outputSize();
    return screen.x <= 2 && screen.y <= 2 && screen.x + screen.w >= out.x - 2 && screen.y + screen.h >= out.y - 2;
}

void SdlRenderer::coverWith(const Rect& screen) {
    if (!clearPending_) return;
    if (coversOutput(screen)) {
        clearPending_ = false;  // this draw is the clear
        return;
    }
    // What it is sure to cover, in whole pixels: inside its rectangle and the clip by a pixel, as
    // rounding may draw a pixel either way. A canvas fitted to a window a fraction of a pixel off
    // its shape leaves bars a pixel or two wide, and only those need clearing.
    const Vec2 out = outputSize();
    float x0 = std::max(screen.x, 0.0F), y0 = std::max(screen.y, 0.0F);
    float x1 = std::min(screen.x + screen.w, out.x), y1 = std::min(screen.y + screen.h, out.y);
    if (clipped_) {
        x0 = std::max(x0, static_cast<float>(clip_[0]));
        y0 = std::max(y0, static_cast<float>(clip_[1]));
        x1 = std::min(x1, static_cast<float>(clip_[0] + clip_[2]));
        y1 = std::min(y1, static_cast<float>(clip_[1] + clip_[3]));
    }
    const int l = static_cast<int>(std::ceil(x0)) + 1, t = static_cast<int>(std::ceil(y0)) + 1;
    const int r = static_cast<int>(std::floor(x1)) - 1, b = static_cast<int>(std::floor(y1)) - 1;
    if (r > l && b > t) clearAround_ = Box{l, t, r - l, b - t};
}

void SdlRenderer::beforeDrawing(const TurnedRows* covered) {
    if (!putBack_.empty() || !putBackTurned_.empty()) putBackLayer(covered);
    if (!clearPending_) return;
    clearPending_ = false;
    const std::optional<Box> spared = std::exchange(clearAround_, std::nullopt);
    if (intoLayer_) {
        std::fill(softLayer_.begin(), softLayer_.end(), 0xff000000U);
        return;
    }
    const Vec2 out = outputSize();
    const int w = static_cast<int>(out.x), h = static_cast<int>(out.y);
    // The whole target, whatever the clip, but for what the next draw covers.
    std::vector<SDL_Rect> parts{{0, 0, w, h}};
    if (spared) {
        const Box& k = *spared;
        parts = {{0, 0, w, k.y}, {0, k.y + k.h, w, h - k.y - k.h}, {0, k.y, k.x, k.h}, {k.x + k.w, k.y, w - k.x - k.w, k.h}};
    }
    SDL_Rect clip{};
    const bool wasClipped = clipped_;
    if (wasClipped) SDL_RenderGetClipRect(renderer_, &clip);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    for (const SDL_Rect& p : parts) {
        if (p.w <= 0 || p.h <= 0) continue;
        noteAbove({static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.w), static_cast<float>(p.h)});
        if (spared) SDL_RenderFillRect(renderer_, &p);
        else SDL_RenderClear(renderer_);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);  // as every other draw expects it
    if (wasClipped) SDL_RenderSetClipRect(renderer_, &clip);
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

bool SdlRenderer::coversOutput(const Rect& screen) const {
    const Vec2 out = outputSize();
    const bool clipCovers = !clipped_ || (clip_[0] <= 0 && clip_[1] <= 0 && clip_[0] + clip_[2] >= out.x && clip_[1] + clip_[3] >= out.y);
    return clipCovers && screen.x <= 0 && screen.y <= 0 && screen.x + screen.w >= out.x && screen.y + screen.h >= out.y;
}

void SdlRenderer::fillRect(const Rect& screen, Color color, float rotation) {
    // A translucent fill is a blend of every pixel: twice a copy.
    if (color.a <= 0 || layerAlone_ || drawnBefore(screen, color.a < 1 ? 2 : 1)) return;
    if (rotation == 0 && color.a >= 1 && nearlyCoversOutput(screen)) coverWith(screen);
    beforeDrawing();
    noteAbove(turnedBounds(screen, rotation));
    if (rotation != 0) {
        if (throughSdl()) return;
        SDL_FPoint p[4];
        corners(screen, rotation, p);
        quad(renderer_, p, color);
        return;
    }
    // Unrotated: a plain fill, and an opaque one is a store, not a blend.
    const SDL_Color c = sdlColour(color);
    // In software straight into the target's pixels (a translucent one, a veil over the room, in one pass).
    if (PixelsOut t; softTarget(t)) {
        fillOver(t, static_cast<int>(std::lround(screen.x)), static_cast<int>(std::lround(screen.y)), static_cast<int>(std::lround(screen.w)),
                 static_cast<int>(std::lround(screen.h)), argbOf(c));
        return;
    }
    if (throughSdl()) return;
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
    std::string bytes, why;
    if (!readPrepared(name, width, sourceHash, bytes, h, why)) {
        drawFromSource(name, why);
        return false;
    }
    if (!decodePrepared(bytes, h, out.argb)) {
        drawFromSource(name, damagedPrepared(name, width));
        return false;
    }
    out.width = h.width;
    out.height = h.height;
    if (std::abs(scale_ - 1) > 1e-4F) out = scalePixels(out, onScreen(h.width), onScreen(h.height));
    return true;
}

SDL_Texture* SdlRenderer::texture(const std::uint32_t* argb, int w, int h) {
    SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!tex) return nullptr;
    SDL_UpdateTexture(tex, nullptr, argb, w * 4);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);  // drawn smaller in a smaller window, or in a clip
    return tex;
}

SdlRenderer::Cached* SdlRenderer::keepPixels(const std::string& name, Pixels&& px, bool opaque) {
    // Drawing in software, a picture is drawn straight from its pixels: no texture, no copy into one.
    const size_t bytes = px.argb.size() * 4;
    auto& list = pictures_[name];
    list.push_back({nullptr, bytes, now_, px.width, px.height, opaque});
    list.back().pixels = std::make_shared<const Pixels>(std::move(px));
    bytes_ += bytes;
    return &list.back();
}

SdlRenderer::Cached* SdlRenderer::keep(const std::string& name, const std::vector<std::uint32_t>& argb, int w, int h, bool opaque) {
    if (softwareSurface()) {
        Pixels px;
        px.width = w;
        px.height = h;
        px.argb = argb;
        return keepPixels(name, std::move(px), opaque);
    }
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
    std::string bytes, why;
    PreparedHeader h;
    if (!readPrepared(name, width, sourceHash, bytes, h, why)) {
        drawFromSource(name, why);
        return nullptr;
    }
    const auto damaged = [&] {
        drawFromSource(name, damagedPrepared(name, width));
        return nullptr;
    };
    if (softwareSurface()) {
        Pixels px;
        if (!decodePrepared(bytes, h, px.argb)) return damaged();
        px.width = h.width;
        px.height = h.height;
        return keepPixels(name, std::move(px), h.opaque);
    }
    // Decoded straight into the texture's memory.
    SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, h.width, h.height);
    if (!tex) return nullptr;
    void* pixels = nullptr;
    int pitch = 0;
    bool ok = SDL_LockTexture(tex, nullptr, &pixels, &pitch) == 0;
    bool decoded = true;
    if (ok && pitch == h.width * 4) {
        ok = decoded = decodePreparedInto(bytes, h, static_cast<std::uint32_t*>(pixels));
        SDL_UnlockTexture(tex);
    } else if (ok) {
        SDL_UnlockTexture(tex);
        std::vector<std::uint32_t> argb;
        decoded = decodePrepared(bytes, h, argb);
        ok = decoded && SDL_UpdateTexture(tex, nullptr, argb.data(), h.width * 4) == 0;
    }
    if (!ok) {
        SDL_DestroyTexture(tex);
        return decoded ? nullptr : damaged();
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
    if (tint.a <= 0 || screen.w < 1 || screen.h < 1 || layerAlone_ || drawnBefore(turnedBounds(screen, rotation))) return;
    // An opaque picture (a view's background) is the clear of what it covers.
    if (rotation == 0 && tint.a >= 1 && clearPending_ && nearlyCoversOutput(screen) && pictureIsOpaque(name)) coverWith(screen);
    // Turned, it may fill much of what is to be put back of the layer: that waits until its spans are known.
    if (rotation == 0) beforeDrawing();
    const int w = static_cast<int>(std::lround(screen.w));
    Cached* pic = nullptr;
    if (loader_) {
        if (failed_.contains(name)) {
            fillRect(screen, {1, 0, 1, 1}, rotation);
            return;
        }
        bool exact = false;
        pic = resident(name, w, static_cast<int>(std::lround(screen.h)), exact);
        if (pic) pic->lastUsed = now_;
    }
    if (!pic) pic = picture(name, w);  // not asked for ahead (a screenshot): made now
    if (!pic) {
        fillRect(screen, {1, 0, 1, 1}, rotation);  // loud placeholder for a picture that failed
        return;
    }
    const SDL_Color c = sdlColour(tint);
    const bool tinted = c.r != 255 || c.g != 255 || c.b != 255;
    const bool ownSize = std::abs(screen.w - static_cast<float>(pic->width)) <= 1 && std::abs(screen.h - static_cast<float>(pic->height)) <= 1;
    // In software, from its own pixels straight into the target's: at its own size a copy where
    // opaque, else a blend (a fade of an opaque one its own quicker blend); turned, a span turn.
    if (PixelsOut t; pic->pixels && !tinted && (rotation != 0 || ownSize) && softTarget(t)) {
        const Pixels& px = *pic->pixels;
        const PixelsIn in{px.argb.data(), px.width, px.width, px.height};
        const int x = static_cast<int>(std::lround(screen.x)), y = static_cast<int>(std::lround(screen.y));
        const Vec2 centre = screen.centre();
        if (rotation != 0) {
            const TurnedRows rows = turnRows(px.width, px.height, centre.x, centre.y, screen.w, screen.h, rotation, t);
            beforeDrawing(pic->opaque && c.a == 255 ? &rows : nullptr);  // every pixel of its spans is written
            noteTurned(rows);
            engine::drawTurned(in, rows, pic->opaque, c.a, t);
            return;
        }
        noteAbove(screen);
        if (pic->opaque && c.a < 255) blendOpaque(in, x, y, c.a, t);
        else drawOver(t, x, y, px, pic->opaque, c.a);
        return;
    }
    beforeDrawing();
    noteAbove(turnedBounds(screen, rotation));
    if (throughSdl()) return;
    if (!pic->texture && pic->pixels) {
        // Drawn some other way (tinted, resized by a clip): through SDL, from a texture made of its pixels.
        pic->texture = texture(pic->pixels->argb.data(), pic->width, pic->height);
        if (!pic->texture) return;
    }
    SDL_SetTextureColorMod(pic->texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(pic->texture, c.a);
    // An opaque picture at full alpha replaces what is under it: a copy, no blend.
    SDL_SetTextureBlendMode(pic->texture, pic->opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_FRect dst{screen.x, screen.y, screen.w, screen.h};
    // Within a pixel of its own size: drawn at it, a copy rather than a resampling.
    if (std::abs(screen.w - static_cast<float>(pic->width)) <= 1 && std::abs(screen.h - static_cast<float>(pic->height)) <= 1) {
        dst = {std::round(screen.x), std::round(screen.y), static_cast<float>(pic->width), static_cast<float>(pic->height)};
    }
    if (rotation == 0) SDL_RenderCopyF(renderer_, pic->texture, nullptr, &dst);
    else SDL_RenderCopyExF(renderer_, pic->texture, nullptr, &dst, rotation, nullptr, SDL_FLIP_NONE);
}

void SdlRenderer::setSoftwareTarget(SDL_Surface* surface, SDL_Window* window) {
    softSurface_ = surface;
    softWindow_ = window;
}

SDL_Surface* SdlRenderer::softwareSurface() const {
    SDL_Surface* s = softSurface_ ? softSurface_ : softWindow_ ? SDL_GetWindowSurface(softWindow_) : nullptr;
    if (!s || (s->format->format != SDL_PIXELFORMAT_ARGB8888 && s->format->format != SDL_PIXELFORMAT_RGB888) || SDL_MUSTLOCK(s)) return nullptr;
    return s;
}

bool SdlRenderer::drawnBefore(const Rect& screen, double weight) {
    if (!intoLayer_) return false;
    if (layerPaused_) return true;  // the rest of the layer on the next frame
    if (++layerCalls_ <= layerDone_) return true;
    // Made apart, a layer takes as many frames as keep each within its share of pixels: a room, a
    // veil over it (a blend of the whole screen, as dear as the room) and a panel on the veil each
    // take a frame, and no frame draws a whole close-up.
    const Vec2 out = outputSize();
    const double w = std::clamp(std::min(screen.x + screen.w, out.x) - std::max(screen.x, 0.0F), 0.0F, out.x);
    const double h = std::clamp(std::min(screen.y + screen.h, out.y) - std::max(screen.y, 0.0F), 0.0F, out.y);
    const double cost = w * h * weight / (static_cast<double>(out.x) * out.y);
    if (layerSpent_ > 0 && layerSpent_ + cost > kLayerScreensAFrame) {
        layerDone_ = layerCalls_ - 1;
        layerPaused_ = true;
        return true;
    }
    layerSpent_ += cost;
    return false;
}

bool SdlRenderer::throughSdl() {
    if (!intoLayer_) return false;
    spoiled_ = true;  // SDL cannot draw into the layer's kept pixels
    return true;
}

bool SdlRenderer::softTarget(PixelsOut& out) {
    // Not while SDL draws into a texture of its own (the kept layer, when drawing through SDL).
    SDL_Surface* target = inLayer_ ? nullptr : softwareSurface();
    if (!target) return false;
    // Making the layer apart, into its kept pixels; else into the target's, after what SDL has queued.
    if (!intoLayer_) SDL_RenderFlush(renderer_);
    SDL_Rect clip{0, 0, target->w, target->h};
    if (const SDL_Rect set{clip_[0], clip_[1], clip_[2], clip_[3]}; clipped_ && !SDL_IntersectRect(&set, &clip, &clip)) clip = {0, 0, 0, 0};
    std::uint32_t* pixels = intoLayer_ ? softLayer_.data() : static_cast<std::uint32_t*>(target->pixels);
    out = {pixels, target->pitch / 4, clip.x, clip.y, clip.x + clip.w, clip.y + clip.h};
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

namespace {

std::string textKey(const Text& text, float canvasWidth, int px) {
    return text.text + "|" + std::to_string(text.size) + "|" + std::to_string(px) + "|" + std::to_string(std::lround(canvasWidth)) + "|" +
           std::to_string(static_cast<int>(text.align));
}

}  // namespace

SdlRenderer::Cached* SdlRenderer::keptText(const Text& text, float canvasWidth, int px) {
    auto it = texts_.find(textKey(text, canvasWidth, px));
    return it == texts_.end() ? nullptr : &it->second;
}

SdlRenderer::TextBuild::~TextBuild() {
    for (SDL_Surface* line : drawn) SDL_FreeSurface(line);
}

SdlRenderer::TextBuild SdlRenderer::startText(const Text& text, float canvasWidth, int px) const {
    TextBuild b;
    b.key = textKey(text, canvasWidth, px);
    b.text = text;
    b.canvasWidth = canvasWidth;
    b.px = px;
    return b;
}

bool SdlRenderer::stepText(TextBuild& b) {
    // Broken into lines at the canvas size, so the lines are the same at every window size.
    if (!b.laidOut) {
        b.lines = faces_.layout(b.text, b.canvasWidth);
        b.laidOut = true;
        return false;
    }
    if (b.drawn.size() < b.lines.size()) {
        b.drawn.push_back(faces_.renderLine(b.lines[b.drawn.size()], b.px, hasJapanese(b.text.text)));
        return false;
    }
    return true;
}

SdlRenderer::Cached* SdlRenderer::finishText(TextBuild& b) {
    const int lineHeight = faces_.lineHeight(b.px);
    int w = 1;
    for (SDL_Surface* s : b.drawn)
        if (s) w = std::max(w, s->w);
    const int h = std::max(1, lineHeight * static_cast<int>(b.lines.size()));
    SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!block) return nullptr;
    for (size_t i = 0; i < b.drawn.size(); ++i) {
        SDL_Surface* s = b.drawn[i];
        if (!s) continue;
        int x = 0;
        if (b.text.align == TextAlign::Centre) x = (w - s->w) / 2;
        if (b.text.align == TextAlign::Right) x = w - s->w;
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
        SDL_Rect dst{x, static_cast<int>(i) * lineHeight, s->w, s->h};
        SDL_BlitSurface(s, nullptr, block, &dst);
    }
    const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    if (softwareSurface()) {
        // Drawn in software straight from its pixels (white letters, tinted as drawn).
        auto pixels = std::make_shared<Pixels>();
        pixels->width = w;
        pixels->height = h;
        pixels->argb.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
        for (int y = 0; y < h; ++y)
            std::memcpy(pixels->argb.data() + static_cast<size_t>(y) * static_cast<size_t>(w),
                        static_cast<const char*>(block->pixels) + static_cast<ptrdiff_t>(y) * block->pitch, static_cast<size_t>(w) * 4);
        SDL_FreeSurface(block);
        Cached& c = texts_[b.key] = {nullptr, bytes, now_, w, h, false};
        c.pixels = std::move(pixels);
        bytes_ += bytes;
        return &c;
    }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, block);
    SDL_FreeSurface(block);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    Cached& c = texts_[b.key] = {tex, bytes, now_, w, h, false};
    bytes_ += bytes;
    return &c;
}

SdlRenderer::Cached* SdlRenderer::textTexture(const Text& text, float canvasWidth, int px) {
    if (auto it = texts_.find(textKey(text, canvasWidth, px)); it != texts_.end()) {
        it->second.lastUsed = now_;
        return &it->second;
    }
    TextBuild b = startText(text, canvasWidth, px);
    while (!stepText(b)) {
    }
    return finishText(b);
}

void SdlRenderer::drawText(const Text& text, const Rect& screen, float scale) {
    if (text.color.a <= 0 || scale <= 0 || layerAlone_ || drawnBefore(screen)) return;
    beforeDrawing();
    const int px = static_cast<int>(std::lround(text.size * scale));
    Cached* block = textTexture(text, screen.w / scale, px);
    if (!block) return;
    const int tw = block->width, th = block->height;
    float x = screen.x;
    if (text.align == TextAlign::Centre) x = screen.x + (screen.w - static_cast<float>(tw)) / 2;
    if (text.align == TextAlign::Right) x = screen.x + screen.w - static_cast<float>(tw);
    const SDL_FRect dst{x, screen.y + (screen.h - static_cast<float>(th)) / 2, static_cast<float>(tw), static_cast<float>(th)};
    noteAbove({dst.x, dst.y, dst.w, dst.h});
    const SDL_Color c = sdlColour(text.color);
    if (PixelsOut t; block->pixels && softTarget(t)) {
        const std::uint32_t rgb = argbOf(c) & 0xffffffU;
        // Placed as SDL places an unscaled copy: its corner cut to whole pixels.
        drawOver(t, static_cast<int>(dst.x), static_cast<int>(dst.y), *block->pixels, false, c.a, &rgb);
        return;
    }
    if (!block->texture || throughSdl()) return;
    SDL_SetTextureColorMod(block->texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(block->texture, c.a);
    SDL_RenderCopyF(renderer_, block->texture, nullptr, &dst);
}

void SdlRenderer::drawRing(Vec2 centre, float radius, float width, Color color) {
    const float outer = radius + width / 2;
    if (layerAlone_ || drawnBefore({centre.x - outer, centre.y - outer, 2 * outer, 2 * outer})) return;
    beforeDrawing();
    noteAbove({centre.x - outer, centre.y - outer, 2 * outer, 2 * outer});
    // In software one pass over the ring's pixels, rather than four dozen quads through SDL.
    if (PixelsOut t; softTarget(t)) {
        const SDL_Color c = sdlColour(color);
        ringOver(t, centre.x, centre.y, radius, width,
                 argbOf(c));
        return;
    }
    if (!throughSdl()) Renderer::drawRing(centre, radius, width, color);
}

void SdlRenderer::drawLine(Vec2 a, Vec2 b, float width, Color color) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    if (len <= 0 || layerAlone_ || drawnBefore({std::min(a.x, b.x), std::min(a.y, b.y), std::abs(dx) + width, std::abs(dy) + width})) return;
    beforeDrawing();
    const float nx = -dy / len * width / 2, ny = dx / len * width / 2;
    const SDL_FPoint p[4] = {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}};
    const float left = std::min({p[0].x, p[1].x, p[2].x, p[3].x}), top = std::min({p[0].y, p[1].y, p[2].y, p[3].y});
    noteAbove({left, top, std::max({p[0].x, p[1].x, p[2].x, p[3].x}) - left, std::max({p[0].y, p[1].y, p[2].y, p[3].y}) - top});
    // In software filled by our own loop: SDL's makes a surface and a blit for every blended triangle.
    if (PixelsOut t; softTarget(t)) {
        float xs[4], ys[4];
        for (int i = 0; i < 4; ++i) {  // at whole pixels, as SDL places a shape's corners
            xs[i] = std::trunc(p[i].x);
            ys[i] = std::trunc(p[i].y);
        }
        const SDL_Color c = sdlColour(color);
        fillQuad(xs, ys, argbOf(c), t);
        return;
    }
    if (!throughSdl()) quad(renderer_, p, color);
}

void SdlRenderer::sweep(bool overBudget) {
    // Over budget, everything not used in the last moment goes too.
    // What the frame on screen shows stays, however long it stays up.
    auto gone = [&](const Cached& c) {
        return (c.shownIn < 0 || c.shownIn != lastShown_) && (now_ - c.lastUsed > kIdleSeconds || (overBudget && now_ - c.lastUsed > 0.25));
    };
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        auto& list = it->second;
        for (auto c = list.begin(); c != list.end();) {
            if (gone(*c)) {
                bytes_ -= c->bytes;
                if (c->texture) letGo(c->texture, c->bytes);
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

SdlRenderer::Cached* SdlRenderer::resident(const std::string& name, int width, int height, bool& exact) {
    exact = false;
    auto it = pictures_.find(name);
    if (it == pictures_.end()) return nullptr;
    Cached* wider = nullptr;
    Cached* widest = nullptr;
    for (auto& c : it->second) {
        if (std::abs(c.width - width) <= 1 && std::abs(c.height - height) <= 1) {
            exact = true;
            return &c;
        }
        if (c.width >= width && (!wider || c.width < wider->width)) wider = &c;
        if (!widest || c.width > widest->width) widest = &c;
    }
    return wider ? wider : widest;
}

PictureMade SdlRenderer::makePicture(const PictureJob& job) const {
    // On the loader's thread: reads only what does not change once the sources are checked.
    PictureMade made;
    made.job = job;
    Pixels px;
    bool have = false;
    if (auto it = prepared_.find(job.name); it != prepared_.end() && it->second.usable && !it->second.entry.widths.empty()) {
        const PreparedEntry& e = it->second.entry;
        int pick = e.widths.back();
        for (int w : e.widths)
            if (std::lround(static_cast<float>(w) * job.scale) >= job.width - 1) {
                pick = w;
                break;
            }
        PreparedHeader h;
        std::string bytes;
        // A problem is said by the frame thread, when it takes what is made.
        if (readPrepared(job.name, pick, e.sourceHash, bytes, h, made.preparedProblem)) {
            have = decodePrepared(bytes, h, px.argb);
            if (have) {
                px.width = h.width;
                px.height = h.height;
            } else {
                made.preparedProblem = damagedPrepared(job.name, pick);
            }
        }
    }
    if (!have) {
        const bool svg = job.name.ends_with(".svg");
        std::string bytes;
        if (!files_->read(job.name, bytes, made.error) || !rasterisePicture(bytes, svg, svg ? job.width : 0, px, made.error)) return made;
        ++rasterised_;
    }
    // Exactly its size on screen, so that drawing it is a copy.
    if (std::abs(px.width - job.width) > 1 || std::abs(px.height - job.height) > 1) px = scalePixels(px, job.width, job.height);
    made.opaque = px.opaque();
    made.pixels = std::move(px);
    made.ok = true;
    return made;
}

void SdlRenderer::loadAhead() {
    if (loader_) return;
#ifndef __EMSCRIPTEN__
    loader_ = std::make_unique<PictureLoader>([this](const PictureJob& job) { return makePicture(job); });
#endif
}

SDL_Texture* SdlRenderer::spareOrNew(int w, int h) {
    for (auto it = spare_.begin(); it != spare_.end(); ++it) {
        int tw = 0, th = 0;
        SDL_QueryTexture(*it, nullptr, nullptr, &tw, &th);
        if (tw != w || th != h) continue;
        SDL_Texture* t = *it;
        spare_.erase(it);
        spareBytes_ -= static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
        return t;
    }
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (t) SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

void SdlRenderer::letGo(SDL_Texture* texture, size_t bytes) {
    // Loading ahead, the views' pictures (most of them the canvas's size) come and go: a few are
    // kept for the next of the same size.
    int w = 0, h = 0;
    if (loader_ && SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) == 0 && static_cast<size_t>(w) * static_cast<size_t>(h) * 4 == bytes &&
        spareBytes_ + bytes <= kSpareBytes) {
        spare_.push_back(texture);
        spareBytes_ += bytes;
        return;
    }
    SDL_DestroyTexture(texture);
}

template <class Spent>
bool SdlRenderer::upload(Upload& u, const Spent& spent) {
    PictureMade& made = u.made;
    const std::string& name = made.job.name;
    if (!made.preparedProblem.empty()) drawFromSource(name, made.preparedProblem);
    if (!made.ok) {
        if (!reported_[name]) Log::error("Cannot draw picture " + files_->describe(name) + ": " + made.error);
        reported_[name] = true;
        failed_.insert(name);
        return true;
    }
    const int w = made.pixels.width, h = made.pixels.height;
    if (softwareSurface()) {
        // Drawing in software, its pixels are drawn straight from where they were made: no copy.
        keepPixels(name, std::move(made.pixels), made.opaque);
        return true;
    }
    if (!u.texture) u.texture = spareOrNew(w, h);
    if (!u.texture) {
        failed_.insert(name);
        return true;
    }
    // In bands, so that a picture the canvas's size spreads over frames rather than stalling one.
    const int band = std::max(16, kBandPixels / std::max(1, w));
    while (u.rows < h && spent() < kMakeBudgetMs) {
        const SDL_Rect rows{0, u.rows, w, std::min(band, h - u.rows)};
        SDL_UpdateTexture(u.texture, &rows, made.pixels.argb.data() + static_cast<size_t>(u.rows) * static_cast<size_t>(w), w * 4);
        u.rows += rows.h;
    }
    if (u.rows < h) return false;
    const size_t bytes = made.pixels.argb.size() * 4;
    auto& list = pictures_[name];
    list.push_back({u.texture, bytes, now_, w, h, made.opaque});
    bytes_ += bytes;
    u.texture = nullptr;
    return true;
}

bool SdlRenderer::prepare(const FrameNeeds& needs) {
    // Before the first frame there is nothing on screen to keep up while waiting: it makes what it draws.
    if (!loader_ || presented_ == 0) return true;
    const auto start = std::chrono::steady_clock::now();
    auto spent = [&start] { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(); };
    updateScale();
    if (!sourcesChecked_) checkSources();  // before the loader reads the index
    for (auto& made : loader_->take())
        if (std::abs(made.job.scale - scale_) <= 1e-4F) uploads_.push_back({std::move(made)});
    bool made = false;
    while (!uploads_.empty() && spent() < kMakeBudgetMs) {
        made = true;
        if (!upload(uploads_.front(), spent)) break;
        uploads_.pop_front();
    }
    ++frameNo_;
    standIns_ = false;
    bool ready = true;
    std::set<std::tuple<std::string, int, int>> shown;
    std::set<std::string> shownNames;
    for (const auto& p : needs.pictures) {
        if (failed_.contains(p.name)) continue;
        bool exact = false;
        Cached* c = resident(p.name, p.width, p.height, exact);
        if (c) c->shownIn = frameNo_;
        auto key = std::make_tuple(p.name, p.width, p.height);
        // One shown at another size on the last frame is growing or shrinking in a clip: drawn from
        // what is kept until it holds still. Any other is drawn only once made its own size.
        const bool changing = lastNames_.contains(p.name) && !lastNeeds_.contains(key);
        shown.insert(std::move(key));
        shownNames.insert(p.name);
        if (exact) continue;
        const bool waiting = std::any_of(uploads_.begin(), uploads_.end(), [&p](const Upload& u) { return u.made.job.name == p.name; });
        if (changing && c) {
            standIns_ = true;
            continue;
        }
        if (!waiting && !(changing && loader_->asking(p.name))) loader_->ask({p.name, p.width, p.height, scale_});
        ready = false;
    }
    lastNames_ = std::move(shownNames);
    lastNeeds_ = std::move(shown);
    for (const auto& t : needs.texts) {
        const int px = static_cast<int>(std::lround(t.text.size * t.scale));
        if (Cached* c = keptText(t.text, t.screen.w / t.scale, px)) {
            c->shownIn = frameNo_;
            continue;
        }
        // Made a line at a time, over as many frames as it takes: a paragraph is several milliseconds.
        ready = false;
        const std::string key = textKey(t.text, t.screen.w / t.scale, px);
        if (building_ && building_->key != key) continue;
        if (!building_) building_.emplace(startText(t.text, t.screen.w / t.scale, px));
        bool done = false;
        while (spent() < kMakeBudgetMs && !(done = stepText(*building_))) made = true;
        if (!done) continue;
        if (Cached* c = finishText(*building_)) c->shownIn = frameNo_;
        building_.reset();
        made = true;
    }
    ready = ready && (!made || spent() < kDrawAfterMs);
    mayMakeLayerAlone_ = ready;
    if (ready) lastShown_ = frameNo_;
    return ready;
}

void SdlRenderer::dropTextures() {
    dropPictures();
    // A render device reset loses the kept layer's texture too.
    if (layer_) SDL_DestroyTexture(layer_);
    layer_ = nullptr;
    layerKept_ = false;
    softLayer_ = {};
}

void SdlRenderer::dropPictures() {
    for (auto& [_, list] : pictures_)
        for (auto& c : list)
            if (c.texture) SDL_DestroyTexture(c.texture);
    for (auto& [_, c] : texts_)
        if (c.texture) SDL_DestroyTexture(c.texture);
    pictures_.clear();
    texts_.clear();
    bytes_ = 0;
    for (auto& u : uploads_)
        if (u.texture) SDL_DestroyTexture(u.texture);
    uploads_.clear();
    building_.reset();
    for (SDL_Texture* t : spare_) SDL_DestroyTexture(t);
    spare_.clear();
    spareBytes_ = 0;
    lastNeeds_.clear();
    lastNames_.clear();
    if (loader_) loader_->clear();
    layerKept_ = false;
    layerOnTarget_ = false;
    layerDone_ = 0;
    layerDoneKey_ = 0;
}

bool SdlRenderer::beginSoftLayer(std::uint64_t key, SDL_Surface* target) {
    // In software the layer is drawn straight on the target and its pixels kept: putting them
    // back is one copy, and what is drawn in it takes the fast ways into the pixels.
    const size_t words = static_cast<size_t>(target->h) * static_cast<size_t>(target->pitch / 4);
    if (softLayer_.size() != words || softLayerW_ != target->w) {
        softLayer_.assign(words, 0);
        softLayerW_ = target->w;
        layerKept_ = false;
        layerOnTarget_ = false;
    }
    layerUsed_ = now_;
    if (layerKept_ && layerKey_ == key) {
        layerChanged_ = false;  // it held still: the next change is made apart again
        clearPending_ = false;  // the copy covers the whole output
        SDL_RenderFlush(renderer_);
        if (layerOnTarget_) {
            // The target still holds the layer but where the last frame drew over it: only that is
            // put back, before the first thing drawn (which may cover some of it).
            putBack_.assign(aboveLast_.begin(), aboveLast_.end());
            putBackTurned_.swap(turnedAboveLast_);
        } else {
            std::memcpy(target->pixels, softLayer_.data(), words * 4);
            if (std::exchange(copyApart_, false) && mayMakeLayerAlone_) {
                // Just made apart, it goes onto the target in a frame of its own too (a whole copy is
                // a frame's share); the next one draws over it and shows it.
                layerOnTarget_ = true;
                aboveLast_.clear();
                turnedAboveLast_.clear();
                layerAlone_ = true;
                return true;
            }
        }
        copyApart_ = false;
        tracking_ = true;
        return true;
    }
    const bool changing = key != layerKey_;
    layerKey_ = key;
    layerKept_ = false;
    if (changing && layerChanged_) return false;
    layerChanged_ = changing;
    softLayerDrawing_ = true;
    if (mayMakeLayerAlone_ && key != notAloneKey_) {
        intoLayer_ = true;
        spoiled_ = false;
        layerCalls_ = 0;
        layerSpent_ = 0;
        layerPaused_ = false;
        if (key != layerDoneKey_) layerDone_ = 0;
        // Its pixels are cleared unless what is drawn first covers them, or a part of it is there already.
        clearPending_ = layerDone_ == 0;
    }
    return false;
}

void SdlRenderer::putBackLayer(const TurnedRows* covered) {
    SDL_Surface* target = softwareSurface();
    const int pitch = target ? target->pitch / 4 : 0;
    if (!target || softLayer_.size() != static_cast<size_t>(target->h) * static_cast<size_t>(pitch)) {
        putBack_.clear();
        putBackTurned_.clear();
        return;
    }
    auto* to = static_cast<std::uint32_t*>(target->pixels);
    const auto copy = [&](int y, int x0, int x1) {
        if (x0 < x1)
            std::memcpy(to + static_cast<ptrdiff_t>(y) * pitch + x0, softLayer_.data() + static_cast<ptrdiff_t>(y) * pitch + x0,
                        static_cast<size_t>(x1 - x0) * 4);
    };
    const int coveredRows = covered ? static_cast<int>(covered->rows.size()) : 0;
    const auto restore = [&](int y, int x0, int x1) {
        const int i = covered ? y - covered->top : -1;
        if (i < 0 || i >= coveredRows || covered->rows[static_cast<size_t>(i)].from >= covered->rows[static_cast<size_t>(i)].to) {
            copy(y, x0, x1);
            return;
        }
        // Around the span the turned picture is about to fill.
        const TurnedRows::Row& span = covered->rows[static_cast<size_t>(i)];
        copy(y, x0, std::min(x1, span.from));
        copy(y, std::max(x0, span.to), x1);
    };
    // Row by row, from the leftmost to the rightmost pixel the last frame drew over the layer there:
    // one copy a row however many things overlap in it (what lies between them is the layer already).
    rowFrom_.assign(static_cast<size_t>(target->h), target->w);
    rowTo_.assign(static_cast<size_t>(target->h), 0);
    const auto widen = [&](int y, int x0, int x1) {
        x0 = std::max(0, x0);
        x1 = std::min(target->w, x1);
        if (y < 0 || y >= target->h || x0 >= x1) return;
        rowFrom_[static_cast<size_t>(y)] = std::min(rowFrom_[static_cast<size_t>(y)], x0);
        rowTo_[static_cast<size_t>(y)] = std::max(rowTo_[static_cast<size_t>(y)], x1);
    };
    for (const Box& r : putBack_)
        for (int y = r.y; y < r.y + r.h; ++y) widen(y, r.x, r.x + r.w);
    // A turned picture by its spans: turned a few degrees further, only slivers of them are uncovered.
    for (const Spans& spans : putBackTurned_)
        for (size_t i = 0; i < spans.rows.size(); ++i) widen(spans.top + static_cast<int>(i), spans.rows[i].first, spans.rows[i].second);
    for (int y = 0; y < target->h; ++y)
        if (rowFrom_[static_cast<size_t>(y)] < rowTo_[static_cast<size_t>(y)]) restore(y, rowFrom_[static_cast<size_t>(y)], rowTo_[static_cast<size_t>(y)]);
    putBack_.clear();
    putBackTurned_.clear();
}

bool SdlRenderer::beginLayer(std::uint64_t key) {
    layerAsked_ = true;
    if (SDL_Surface* target = softwareSurface()) return beginSoftLayer(key, target);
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
        layerChanged_ = false;
        clearPending_ = false;  // the copy covers the whole output
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_RenderCopy(renderer_, layer_, nullptr, nullptr);
        return true;
    }
    beforeDrawing();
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
    if (SDL_SetRenderTarget(renderer_, layer_) != 0) return false;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    inLayer_ = true;
    layerKept_ = false;
    return false;
}

void SdlRenderer::endLayer() {
    if (intoLayer_) {
        intoLayer_ = false;
        softLayerDrawing_ = false;
        layerKept_ = !spoiled_ && !layerPaused_;
        layerDoneKey_ = layerPaused_ && !spoiled_ ? layerKey_ : 0;
        if (!layerPaused_ || spoiled_) layerDone_ = 0;
        layerPaused_ = false;
        if (spoiled_) notAloneKey_ = layerKey_;  // drawn the usual way next time
        copyApart_ = layerKept_;
        layerOnTarget_ = false;
        layerAlone_ = true;
        return;
    }
    if (softLayerDrawing_) {
        softLayerDrawing_ = false;
        SDL_Surface* target = softwareSurface();
        if (!target || softLayer_.size() != static_cast<size_t>(target->h) * static_cast<size_t>(target->pitch / 4)) return;
        SDL_RenderFlush(renderer_);
        std::memcpy(softLayer_.data(), target->pixels, softLayer_.size() * 4);
        layerKept_ = true;
        tracking_ = true;
        return;
    }
    if (!inLayer_) return;
    inLayer_ = false;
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
    // Loading ahead, the layer stays: making it again would cost the frame that shows the next view.
    if ((layer_ || !softLayer_.empty()) && !loader_ && now_ - layerUsed_ > kIdleSeconds) {
        if (layer_) SDL_DestroyTexture(layer_);
        layer_ = nullptr;
        softLayer_ = {};
        layerKept_ = false;
    }
}

void SdlRenderer::endFrame() {
    mayMakeLayerAlone_ = false;
    if (!layerAsked_) layerChanged_ = false;  // a frame without a layer: the next one is no change on a change
    shown_ = !layerAlone_;
    if (layerAlone_) {
        aboveLast_.clear();
        turnedAboveLast_.clear();
        return;  // not presented: the last frame stays on screen
    }
    beforeDrawing();
    // Put back row by row, however many draws there were: never dearer than a whole copy.
    layerOnTarget_ = tracking_;
    aboveLast_.swap(above_);
    turnedAboveLast_.swap(turnedAbove_);
    SDL_RenderPresent(renderer_);
    // A mark the start-up is measured by (bench/window_bench.sh).
    if (presented_++ == 0) Log::info("First frame presented");
}

bool SdlRenderer::screenshot(const std::filesystem::path& file, std::string& error) {
    beforeDrawing();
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
