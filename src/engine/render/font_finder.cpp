#include "engine/render/font_finder.hpp"

#include <fontconfig/fontconfig.h>

#include <initializer_list>

namespace engine {

namespace {

/// The file of fontconfig's best match for `pattern`, if that match has every one of `chars`
/// (fontconfig always returns some font, so the letters are what tells a real match).
std::optional<std::filesystem::path> match(const char* pattern, std::initializer_list<FcChar32> chars, const char* family) {
    FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    FcConfigSubstitute(nullptr, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    FcResult result = FcResultNoMatch;
    FcPattern* m = FcFontMatch(nullptr, p, &result);
    FcPatternDestroy(p);
    std::optional<std::filesystem::path> found;
    if (!m) return found;
    FcChar8* file = nullptr;
    FcChar8* fam = nullptr;
    FcCharSet* set = nullptr;
    bool ok = FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch &&
              FcPatternGetCharSet(m, FC_CHARSET, 0, &set) == FcResultMatch;
    for (FcChar32 c : chars) ok = ok && FcCharSetHasChar(set, c);
    // The Latin face must be the one asked for, not a stand-in of another family.
    if (ok && family)
        ok = FcPatternGetString(m, FC_FAMILY, 0, &fam) == FcResultMatch &&
             std::string(reinterpret_cast<const char*>(fam)).starts_with(family);
    if (ok) found = std::filesystem::path(reinterpret_cast<const char*>(file));
    FcPatternDestroy(m);
    return found;
}

}  // namespace

std::optional<FontFiles> findFonts(std::string& why) {
    if (!FcInit()) {
        why = "fontconfig could not start";
        return std::nullopt;
    }
    // Proportional faces read better; kana, kanji and Latin letters must all be there.
    const auto japanese = match("IPAPGothic,Noto Sans CJK JP,IPAGothic:lang=ja:style=Regular", {0x3042, 0x6F22, 'A'}, nullptr);
    if (!japanese) {
        why = "no font with Japanese and Latin letters is installed (fontconfig found none for lang=ja); "
              "install fonts-ipafont-gothic or fonts-noto-cjk";
        return std::nullopt;
    }
    const auto latin = match("DejaVu Sans:style=Book", {'A', 0x2026}, "DejaVu Sans");
    if (!latin) {
        why = "the Latin font DejaVu Sans is not installed (fontconfig found no such family); install fonts-dejavu-core";
        return std::nullopt;
    }
    return FontFiles{*latin, *japanese};
}

}  // namespace engine
