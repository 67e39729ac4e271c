/*
 * Opens the two faces at the sizes asked for, and measures, breaks and draws lines with them.
 * Measuring and drawing both cut a line into runs through the same function, so they agree on
 * which face sets each letter. Opened fonts stay cached until the object is destroyed.
 */
#include "engine/render/font_faces.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <stdexcept>

#include "engine/render/text_layout.hpp"

namespace engine {

FontFaces::FontFaces(GameFonts fonts) : data_(std::move(fonts)) {
    if (!TTF_WasInit() && TTF_Init() != 0) throw std::runtime_error(std::string("cannot start text drawing: ") + TTF_GetError());
    // Opening one size of each face here makes an unusable font fail at start rather than at the
    // first text.
    if (!face(true, 32)) throw std::runtime_error("cannot open the font " + data_.japanese.name + ": " + TTF_GetError());
    if (!face(false, 32)) throw std::runtime_error("cannot open the font " + data_.latin.name + ": " + TTF_GetError());
}

FontFaces::~FontFaces() {
    for (auto& [_, f] : fonts_) TTF_CloseFont(f);
}

TTF_Font* FontFaces::face(bool japanese, int px) {
    // Sizes below 4 share the cache entry for 4.
    px = std::max(px, 4);
    const auto key = std::make_pair(japanese, px);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    // From memory: the fonts may sit inside an app package. The bytes outlive every font made of them.
    const std::string& bytes = (japanese ? data_.japanese : data_.latin).bytes;
    // The 1 hands the stream to SDL_ttf, which closes it. A failed open is not cached, so the next
    // call tries again.
    TTF_Font* f = TTF_OpenFontRW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, px);
    if (f) fonts_[key] = f;
    return f;
}

// Neighbouring letters with the same face join into one run: if only the Japanese face has the
// middle letter of three, the result is three runs. A run's face can be null, so callers check it.
std::vector<std::pair<std::string, TTF_Font*>> FontFaces::runs(std::string_view line, int px, bool japanese) {
    std::vector<std::pair<std::string, TTF_Font*>> out;
    TTF_Font* ja = face(true, px);
    if (japanese || japaneseGame_ || !ja) {
        out.emplace_back(std::string(line), ja);
        return out;
    }
    TTF_Font* latin = face(false, px);
    for (const auto& c : decodeUtf8(line)) {
        TTF_Font* f = latin && TTF_GlyphIsProvided32(latin, static_cast<Uint32>(c.cp)) ? latin : ja;
        if (out.empty() || out.back().second != f) out.emplace_back(std::string(), f);
        out.back().first.append(line.substr(c.offset, c.length));
    }
    return out;
}

float FontFaces::width(std::string_view line, int px, bool japanese) {
    int total = 0;
    for (const auto& [text, f] : runs(line, px, japanese)) {
        int w = 0, h = 0;
        if (f && TTF_SizeUTF8(f, text.c_str(), &w, &h) == 0) total += w;
    }
    return static_cast<float>(total);
}

int FontFaces::lineHeight(int px) {
    TTF_Font* ja = face(true, px);
    TTF_Font* latin = face(false, px);
    // The larger of both faces, so the spacing is the same whichever face a line uses; px stands
    // in for a face that did not open.
    return std::max(ja ? TTF_FontLineSkip(ja) : px, latin ? TTF_FontLineSkip(latin) : px);
}

std::vector<std::string> FontFaces::layout(const Text& text, float width) {
    const int px = static_cast<int>(std::lround(text.size));
    // Decided for the whole text, not per line, so a line holding only digits still matches the
    // kana around it.
    const bool japanese = hasJapanese(text.text);
    return breakLines(text.text, data_.breaks.marksFor(text.text), width,
                      [&](std::string_view s) { return this->width(s, px, japanese); });
}

SDL_Surface* FontFaces::renderLine(std::string_view line, int px, bool japanese) {
    if (line.empty()) return nullptr;
    TTF_Font* ja = face(true, px);
    TTF_Font* latin = face(false, px);
    // Runs of both faces share one baseline.
    const int ascent = std::max(ja ? TTF_FontAscent(ja) : 0, latin ? TTF_FontAscent(latin) : 0);
    struct Piece {
        SDL_Surface* surface;
        int y;
    };
    std::vector<Piece> pieces;
    int w = 0, h = 0;
    for (const auto& [text, f] : runs(line, px, japanese)) {
        SDL_Surface* s = f ? TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255}) : nullptr;
        if (!s) continue;
        // With ascents of 30 and 26, the smaller face's run starts 4 pixels lower.
        const int y = ascent - TTF_FontAscent(f);
        pieces.push_back({s, y});
        w += s->w;
        h = std::max(h, y + s->h);
    }
    // A lone run already at the top needs no joining; its surface passes straight to the caller.
    if (pieces.size() == 1 && pieces.front().y == 0) return pieces.front().surface;
    SDL_Surface* out = w > 0 ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
    int x = 0;
    for (const Piece& p : pieces) {
        if (out) {
            // Copies the alpha as it is. Blending onto the transparent surface would darken the
            // soft edges of the letters.
            SDL_SetSurfaceBlendMode(p.surface, SDL_BLENDMODE_NONE);
            SDL_Rect dst{x, p.y, p.surface->w, p.surface->h};
            SDL_BlitSurface(p.surface, nullptr, out, &dst);
            x += p.surface->w;
        }
        // The runs are freed even when the joined surface could not be made.
        SDL_FreeSurface(p.surface);
    }
    return out;
}

}  // namespace engine
