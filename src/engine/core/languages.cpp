/*
 * Finds rows of kLanguages by game code or device language, scanning in table order. The pointers
 * and references returned lead into that constant table, so they stay valid.
 */
#include "engine/core/languages.hpp"

namespace engine {

const Language* findLanguage(std::string_view code) noexcept {
    for (const auto& l : kLanguages)
        if (l.code == code) return &l;
    return nullptr;
}

const Language& languageOrFallback(std::string_view code) noexcept {
    const Language* l = findLanguage(code);
    return l ? *l : fallbackLanguage();
}

const Language& languageForDevice(std::string_view device) noexcept {
    // The match is exact: "ja-JP" would get the fallback, not the "ja" row.
    for (const auto& l : kLanguages)
        if (l.device == device) return l;
    return fallbackLanguage();
}

std::vector<std::string> languageCodes() {
    std::vector<std::string> codes;
    for (const auto& l : kLanguages) codes.emplace_back(l.code);
    return codes;
}

}  // namespace engine
