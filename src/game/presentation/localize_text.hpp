#pragma once
// Puts the picture and text of the run's language on its own object, chosen
// once when the object starts (a device language without a row of its own in
// core/languages.hpp picks the fallback's versions).
#include <array>
#include <string>

#include "engine/core/languages.hpp"
#include "engine/scene/behaviour.hpp"
#include "engine/scene/registry.hpp"

namespace game {

class LocalizeText : public engine::Behaviour {
public:
    static void describe(engine::ClassBuilder<LocalizeText>& c);
    void start() override { SetLanguageUI(); }
    /// The text this object shows in a language (checks of the scene read every one).
    [[nodiscard]] const std::string& textFor(const std::string& language) const { return texts_[row(language)]; }

private:
    void SetLanguageUI();
    [[nodiscard]] static size_t row(const std::string& language) {
        return static_cast<size_t>(&engine::languageOrFallback(language) - engine::kLanguages.data());
    }

    // By row of the language table: the fields m_image_SUFFIX and m_text_SUFFIX.
    std::array<std::string, engine::kLanguages.size()> images_, texts_;
};

}  // namespace game
