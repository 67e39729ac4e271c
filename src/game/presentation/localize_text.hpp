#pragma once
// Puts the Japanese or the English picture and text on its own object, chosen
// once when the object starts from the device's language (Japanese picks the
// Japanese version, every other language the English one).
#include <string>

#include "engine/scene/behaviour.hpp"
#include "engine/scene/registry.hpp"

namespace game {

class LocalizeText : public engine::Behaviour {
public:
    static void describe(engine::ClassBuilder<LocalizeText>& c);
    void start() override { SetLanguageUI(); }
    /// The text this object shows in a language (checks of the scene read both).
    [[nodiscard]] const std::string& textFor(const std::string& language) const {
        return language == "ja" ? m_text_jp : m_text_en;
    }

private:
    void SetLanguageUI();

    std::string m_image_jp, m_image_en, m_text_jp, m_text_en;
};

}  // namespace game
