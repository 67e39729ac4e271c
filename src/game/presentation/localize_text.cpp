#include "game/presentation/localize_text.hpp"

#include "engine/app/engine.hpp"
#include "engine/scene/scene_object.hpp"

namespace game {

void LocalizeText::describe(engine::ClassBuilder<LocalizeText>& c) {
    c.optionalPicture("m_image_jp", &LocalizeText::m_image_jp)
        .optionalPicture("m_image_en", &LocalizeText::m_image_en)
        .string("m_text_jp", &LocalizeText::m_text_jp, "")
        .string("m_text_en", &LocalizeText::m_text_en, "");
}

void LocalizeText::SetLanguageUI() {
    // The run's language (the device's unless the player chose one in the menu), read
    // each time the object starts; a change shows at the next scene load.
    const bool japanese = engine().language() == "ja";
    if (auto& image = object().image) image->picture = japanese ? m_image_jp : m_image_en;
    if (auto& text = object().text) text->text = japanese ? m_text_jp : m_text_en;
}

}  // namespace game
