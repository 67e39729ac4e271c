#include "engine/render/font_finder.hpp"

#include <fontconfig/fontconfig.h>

namespace engine {

std::optional<std::filesystem::path> findJapaneseFont(std::string& why) {
    if (!FcInit()) {
        why = "fontconfig could not start";
        return std::nullopt;
    }
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("IPAPGothic,Noto Sans CJK JP,IPAGothic:lang=ja:style=Regular"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    std::optional<std::filesystem::path> found;
    if (match) {
        FcChar8* file = nullptr;
        FcCharSet* chars = nullptr;
        // Proportional faces read better for Latin text; fontconfig always returns its
    // best match, so make sure it really has kana, kanji and Latin.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
            FcPatternGetCharSet(match, FC_CHARSET, 0, &chars) == FcResultMatch && FcCharSetHasChar(chars, 0x3042) &&
            FcCharSetHasChar(chars, 0x6F22) && FcCharSetHasChar(chars, 'A'))
            found = std::filesystem::path(reinterpret_cast<const char*>(file));
        FcPatternDestroy(match);
    }
    if (!found)
        why = "no font with Japanese and Latin letters is installed (fontconfig found none for lang=ja); "
              "install fonts-ipafont-gothic or fonts-noto-cjk";
    return found;
}

}  // namespace engine
