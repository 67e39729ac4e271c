#pragma once
// Measuring and drawing lines of text in the two faces: while the game runs in
// Japanese, and for any text with kana or kanji, everything is set in the
// Japanese face (its digits and letters match its kana); any other text in the
// Latin face, letter by letter falling back to the Japanese face where the
// Latin one has no glyph. Lines break where the build marked each text. Fonts
// are opened per pixel size on first use.
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/languages.hpp"
#include "engine/render/game_font.hpp"
#include "engine/scene/components.hpp"

typedef struct _TTF_Font TTF_Font;
struct SDL_Surface;

namespace engine {

class FontFaces {
public:
    /// Throws std::runtime_error naming the font that cannot be opened.
    explicit FontFaces(GameFonts fonts);
    /// The faces read from their files.
    explicit FontFaces(const FontFiles& files) : FontFaces(readFonts(files)) {}
    ~FontFaces();
    FontFaces(const FontFaces&) = delete;
    FontFaces& operator=(const FontFaces&) = delete;

    /// A language of the Japanese face sets every text in it; any other language only those with
    /// kana or kanji. True when that changes the face of some texts.
    bool setLanguage(std::string_view language) {
        const bool was = japaneseGame_;
        const Language* row = findLanguage(language);
        japaneseGame_ = row && row->face == Face::Japanese;
        return was != japaneseGame_;
    }
    /// Width in pixels of one line at `px` pixels; `japanese`: the text it belongs to has kana or kanji.
    [[nodiscard]] float width(std::string_view line, int px, bool japanese);
    /// Distance between the baselines of two lines.
    [[nodiscard]] int lineHeight(int px);
    /// The lines of `text` in a box `width` canvas pixels wide, at its canvas size.
    [[nodiscard]] std::vector<std::string> layout(const Text& text, float width);
    /// One line drawn white on transparent (tint it when drawing); nullptr for an empty line. Caller frees.
    [[nodiscard]] SDL_Surface* renderLine(std::string_view line, int px, bool japanese);

private:
    TTF_Font* face(bool japanese, int px);
    /// The line cut into runs, each with the face that draws it.
    std::vector<std::pair<std::string, TTF_Font*>> runs(std::string_view line, int px, bool japanese);

    GameFonts data_;
    bool japaneseGame_ = false;
    std::map<std::pair<bool, int>, TTF_Font*> fonts_;
};

}  // namespace engine
