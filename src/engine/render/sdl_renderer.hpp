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
// Loading ahead (a window on a desktop): what a frame shows is made before
// that frame is drawn, pictures on a thread of their own at exactly their
// size on screen, texts a line at a time, and the frame waits (the last one
// stays on screen) until all of it is there. No frame then reads, inflates,
// resamples or lays out anything new; it only copies.
// Drawing in software, pictures and texts are kept as their pixels and drawn
// by our own loops (software_blit, software_blend) straight into the target's.
#include <atomic>
#include <deque>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/font_faces.hpp"
#include "engine/render/game_font.hpp"
#include "engine/render/picture_loader.hpp"
#include "engine/render/picture_scale.hpp"
#include "engine/render/prepared_picture.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/software_blend.hpp"
#include "engine/render/software_blit.hpp"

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
    /// Where a software renderer draws (its surface, or the window whose surface it is): turned
    /// pictures are then drawn straight into those pixels, not through SDL's rotation, which makes
    /// a turned copy of the whole picture on every frame.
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
    void drawRing(Vec2 centre, float radius, float width, Color color) override;
    void endFrame() override;
    bool screenshot(const std::filesystem::path& file, std::string& error) override;
    bool pictureIsOpaque(const std::string& picture) override;
    void advance(float seconds) override;
    bool beginLayer(std::uint64_t key) override;
    void endLayer() override;
    /// From now on pictures are made on a thread of their own and frames wait for them (a page
    /// has no threads to spare: there the frame keeps making what it draws).
    void loadAhead();
    [[nodiscard]] bool loadsAhead() const override { return loader_ != nullptr; }
    bool prepare(const FrameNeeds& needs) override;
    [[nodiscard]] bool frameShown() const override { return shown_; }
    [[nodiscard]] bool drewStandIns() const override { return standIns_; }
    /// Nothing is being made ahead, nor waits to become a texture.
    [[nodiscard]] bool settled() const { return !loader_ || (loader_->idle() && uploads_.empty()); }

    /// Lets go of every picture and text kept (their textures are lost after a render device
    /// reset, or memory is short); each is made again when next drawn.
    void dropTextures();
    /// Lets go of every picture and text kept, as if none had been drawn yet (the frame's kept
    /// layer stays: it is made once and reused whatever is shown).
    void dropPictures();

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
        long shownIn = -1;  // the frame (of prepare()) that last showed it
        std::shared_ptr<const Pixels> pixels{};  // made ahead for a software target: drawn from these
    };
    struct Prepared {
        bool checked = false;  // the source's hash compared with the index's
        bool usable = false;   // prepared from the current source
        PreparedEntry entry;
    };
    Cached* picture(const std::string& name, int width);
    /// The kept one that draws best at that size: its own size, else the narrowest wider one, else the widest.
    Cached* resident(const std::string& name, int width, int height, bool& exact);
    [[nodiscard]] PictureMade makePicture(const PictureJob& job) const;
    void updateScale();
    // Once a frame, before the first thing is drawn: the last frame's drawing over the kept layer
    // put back (but where `covered`, an opaque turned picture, is about to go), or the clear if
    // nothing has covered the whole output.
    void beforeDrawing(const TurnedRows* covered = nullptr);
    /// An opaque draw at `screen` is next: the frame's clear is left what it does not cover.
    void coverWith(const Rect& screen);
    /// Within two pixels of every edge of the output (a canvas fitted to a window).
    [[nodiscard]] bool nearlyCoversOutput(const Rect& screen) const;
    void putBackLayer(const TurnedRows* covered);
    [[nodiscard]] bool coversOutput(const Rect& screen) const;
    struct Upload {
        PictureMade made;
        SDL_Texture* texture = nullptr;
        int rows = 0;  // copied into the texture so far
    };
    /// Copies a band of rows more, within `budgetMs` of `spent`; true once the picture is kept.
    template <class Spent>
    bool upload(Upload& u, const Spent& spent);
    SDL_Texture* spareOrNew(int w, int h);
    void letGo(SDL_Texture* texture, size_t bytes);
    const Prepared& prepared(const std::string& name);
    SDL_Texture* texture(const std::uint32_t* argb, int w, int h);
    Cached* loadPrepared(const std::string& name, int width, std::uint64_t sourceHash);
    bool preparedPixels(const std::string& name, int width, std::uint64_t sourceHash, Pixels& out, PreparedHeader& header);
    [[nodiscard]] int onScreen(int canvasPixels) const;
    void checkSources();
    /// The pixels a software renderer draws on, when it draws on 32-bit pixels it can reach.
    SDL_Surface* softwareSurface() const;
    bool softTarget(PixelsOut& out);
    /// False, or true when making the layer in its kept pixels, where SDL cannot draw: the draw is left out.
    bool throughSdl();
    bool beginSoftLayer(std::uint64_t key, SDL_Surface* target);
    Cached* keep(const std::string& name, const std::vector<std::uint32_t>& argb, int w, int h, bool opaque);
    Cached* keepPixels(const std::string& name, Pixels&& px, bool opaque);
    Cached* textTexture(const Text& text, float canvasWidth, int px);
    /// A text block made a step at a time: laid out, then a line drawn each step, then put together.
    struct TextBuild {
        std::string key;
        Text text;
        float canvasWidth = 0;
        int px = 0;
        bool laidOut = false;
        std::vector<std::string> lines;
        std::vector<SDL_Surface*> drawn;
        TextBuild() = default;
        TextBuild(TextBuild&& other) noexcept = default;
        TextBuild& operator=(TextBuild&&) = delete;
        TextBuild(const TextBuild&) = delete;
        ~TextBuild();
    };
    [[nodiscard]] TextBuild startText(const Text& text, float canvasWidth, int px) const;
    bool stepText(TextBuild& build);  // true once every line is drawn
    Cached* finishText(TextBuild& build);
    Cached* keptText(const Text& text, float canvasWidth, int px);
    void sweep(bool overBudget);

    /// A prepared picture's bytes whose header matches its source; else false, and why (naming the file).
    bool readPrepared(const std::string& name, int width, std::uint64_t sourceHash, std::string& bytes, PreparedHeader& h,
                      std::string& why) const;
    [[nodiscard]] std::string damagedPrepared(const std::string& name, int width) const;
    /// Logs, once a picture, that its prepared form failed and it is made from its source instead.
    void drawFromSource(const std::string& name, const std::string& why);

    SDL_Renderer* renderer_;
    std::shared_ptr<const GameFiles> files_;
    FontFaces faces_;
    std::map<std::string, std::vector<Cached>> pictures_;  // by picture, one per width rasterised
    std::map<std::string, Prepared> prepared_;  // from DATA/prepared/index.txt
    std::map<std::string, Cached> texts_;
    std::map<std::string, bool> reported_;
    std::set<std::string> preparedFailed_;  // said once by drawFromSource
    size_t bytes_ = 0;
    double now_ = 0;
    double lastSweep_ = 0;
    mutable std::atomic<long> rasterised_{0};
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
    bool layerChanged_ = false;  // its key changed on the last frame drawn
    bool layerAsked_ = false;    // this frame has a layer
    bool inLayer_ = false;
    std::vector<std::uint32_t> softLayer_;  // the kept layer's pixels, drawing in software
    int softLayerW_ = 0;
    bool softLayerDrawing_ = false;
    // What is drawn over the kept layer, so that putting it back copies only those parts.
    void noteAbove(const Rect& screen);
    void noteTurned(const TurnedRows& rows);  // a turned picture drawn over the layer, by its spans
    struct Box {
        int x, y, w, h;
    };
    std::vector<Box> above_, aboveLast_;
    struct Spans {
        int top = 0;
        std::vector<std::pair<int, int>> rows;  // [from, to) of each row from `top`
    };
    std::vector<Spans> turnedAbove_, turnedAboveLast_, putBackTurned_;  // as above_, aboveLast_, putBack_
    std::vector<int> rowFrom_, rowTo_;  // putting back: each row's first and last pixel to copy
    std::vector<Box> putBack_;    // this frame: the parts of the layer still to put back on the target
    std::optional<Box> clearAround_;  // what the draw the clear waits for covers: the clear leaves it
    bool tracking_ = false;       // this frame: the target holds the layer, and what is drawn over it is noted
    bool layerOnTarget_ = false;  // the last frame left the layer on the target but for aboveLast_
    // Loading ahead, a new kept layer is made in a frame of its own, straight into its kept pixels,
    // and the next frame puts it on screen with the rest over it: no frame draws a whole view.
    bool mayMakeLayerAlone_ = false;  // set by prepare() for the frame it lets through
    bool intoLayer_ = false;          // drawing the layer into its kept pixels now
    bool spoiled_ = false;            // something had to go through SDL meanwhile: made the usual way instead
    bool layerAlone_ = false;         // the layer is made: the rest of this frame is not drawn
    bool shown_ = true;
    std::uint64_t notAloneKey_ = 0;   // a layer that cannot be made apart
    // A large layer is made over several frames, each drawing a share of the pixels of it.
    // True for a draw into the layer made on an earlier frame, or left to the next (`screen`, at
    // `weight` a pixel, would take the frame past its share).
    bool drawnBefore(const Rect& screen, double weight = 1);
    int layerCalls_ = 0;              // draws into the layer so far this frame
    double layerSpent_ = 0;           // screens of pixels drawn into it this frame
    int layerDone_ = 0;               // draws of it made on earlier frames
    std::uint64_t layerDoneKey_ = 0;  // the layer they belong to
    bool layerPaused_ = false;        // the rest of the layer waits for the next frame
    bool copyApart_ = false;          // made: put on the target in a frame of its own, before the one that shows it
    double layerUsed_ = 0;
    // Loading ahead.
    std::unique_ptr<PictureLoader> loader_;
    std::deque<Upload> uploads_;  // made, not yet a texture
    std::optional<TextBuild> building_;  // the text being made ahead, a line a frame
    std::vector<SDL_Texture*> spare_;  // let go, kept for the next picture of its size: no new memory to fault in
    size_t spareBytes_ = 0;
    std::set<std::string> failed_;     // cannot be made: drawn as the placeholder
    std::set<std::tuple<std::string, int, int>> lastNeeds_;  // the sizes the last prepared frame showed
    std::set<std::string> lastNames_;
    bool standIns_ = false;  // the last prepared frame shows one of them from a copy of another size
    long frameNo_ = 0;
    long lastShown_ = -1;  // the last frame prepare() let draw
};

}  // namespace engine
