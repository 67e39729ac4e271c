#pragma once
// What the engine needs from a drawing backend. Coordinates are screen
// (output) pixels; the scene drawer does the canvas-to-screen mapping.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/components.hpp"

namespace engine {

/// What one frame draws that a renderer may have to make before it can draw it.
struct FrameNeeds {
    struct Picture {
        std::string name;
        int width = 0;  // on screen
        int height = 0;
    };
    struct TextBlock {
        Text text;
        Rect screen;
        float scale = 1;
    };
    std::vector<Picture> pictures;
    std::vector<TextBlock> texts;
    void clear() {
        pictures.clear();
        texts.clear();
    }
};

class Renderer {
public:
    virtual ~Renderer() = default;
    [[nodiscard]] virtual Vec2 outputSize() const = 0;
    virtual void beginFrame() = 0;
    /// Limits drawing to a screen rect (the canvas inside the letterbox).
    virtual void setClip(const Rect& screen) = 0;
    virtual void fillRect(const Rect& screen, Color color, float rotation) = 0;
    /// Draws a data-relative picture stretched over `screen`, tinted.
    virtual void drawPicture(const std::string& picture, const Rect& screen, Color tint, float rotation) = 0;
    /// `scale`: screen pixels per canvas pixel, for the text size.
    virtual void drawText(const Text& text, const Rect& screen, float scale) = 0;
    /// The lines `text` is drawn in, in a box `width` canvas pixels wide.
    [[nodiscard]] virtual std::vector<std::string> layoutText(const Text& text, float width) = 0;
    /// The language the game runs in (a code of core/languages.hpp): it chooses the face of texts that are
    /// neither kana nor kanji, like a counter.
    virtual void setLanguage(const std::string& language) { (void)language; }
    virtual void drawLine(Vec2 a, Vec2 b, float width, Color color) = 0;
    /// A ring around `centre` (its middle `radius` out, `width` across): by default as short lines.
    virtual void drawRing(Vec2 centre, float radius, float width, Color color);
    virtual void endFrame() = 0;
    /// Writes the last drawn frame as PNG.
    virtual bool screenshot(const std::filesystem::path& file, std::string& error) = 0;
    /// True when every pixel of the picture is opaque, so what lies wholly under it need not be drawn.
    /// False when not known.
    virtual bool pictureIsOpaque(const std::string& picture) {
        (void)picture;
        return false;
    }
    /// Game time passes, frames drawn or not: caches let go of what has not been used for a while.
    virtual void advance(float seconds) { (void)seconds; }
    /// The bottom of a frame that often stays as it is under what changes (a room under a dimmed
    /// panel), named by `key`. True: a kept copy of it is on screen now and the caller skips
    /// drawing it. False: the caller draws it, then calls endLayer(), and it is kept under `key`.
    virtual bool beginLayer(std::uint64_t key) {
        (void)key;
        return false;
    }
    virtual void endLayer() {}
    /// True when pictures are made off the frame: the engine then calls prepare() before drawing.
    [[nodiscard]] virtual bool loadsAhead() const { return false; }
    /// Gets ready (a little of it on each call) what a frame draws. False: not all of it is ready,
    /// and the frame waits (what is on screen stays) until a later call says true.
    virtual bool prepare(const FrameNeeds& needs) {
        (void)needs;
        return true;
    }
    /// True when the frame just drawn showed a picture from a copy made at another size (one
    /// growing or shrinking in a clip): the engine draws again though nothing moves, so that once
    /// it holds still it is shown made its own size.
    [[nodiscard]] virtual bool drewStandIns() const { return false; }
    /// False when the frame just ended was not shown: the renderer made only part of it (its kept
    /// bottom) and the last frame stays on screen; the engine draws the frame again next time.
    [[nodiscard]] virtual bool frameShown() const { return true; }
};

/// Draws nothing (unit tests of game logic).
class NullRenderer final : public Renderer {
public:
    [[nodiscard]] Vec2 outputSize() const override { return {kCanvasWidth, kCanvasHeight}; }
    void beginFrame() override {}
    void setClip(const Rect&) override {}
    void fillRect(const Rect&, Color, float) override {}
    void drawPicture(const std::string&, const Rect&, Color, float) override {}
    void drawText(const Text&, const Rect&, float) override {}
    /// Without fonts: a kana or kanji a full em wide, any other letter a little over half.
    std::vector<std::string> layoutText(const Text& text, float width) override;
    void drawLine(Vec2, Vec2, float, Color) override {}
    void endFrame() override {}
    bool screenshot(const std::filesystem::path&, std::string& error) override {
        error = "this run draws nothing";
        return false;
    }
};

}  // namespace engine
