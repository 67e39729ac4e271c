#include "game/presentation/localize_text.hpp"

#include "engine/scene/scene_services.hpp"
#include "engine/scene/scene_object.hpp"

namespace game {

void LocalizeText::describe(engine::ClassBuilder<LocalizeText>& c) {
    for (size_t i = 0; i < engine::kLanguages.size(); ++i)
        c.optionalPicture("m_image_" + std::string(engine::kLanguages[i].fieldSuffix),
                          [i](LocalizeText& t, const std::string& v) { t.images_[i] = v; });
    for (size_t i = 0; i < engine::kLanguages.size(); ++i)
        c.string("m_text_" + std::string(engine::kLanguages[i].fieldSuffix), [i](LocalizeText& t, const std::string& v) { t.texts_[i] = v; },
                 "");
}

void LocalizeText::SetLanguageUI() {
    // The run's language (the device's unless the player chose one in the menu), read
    // each time the object starts; a change shows at the next scene load.
    const size_t i = row(services().language());
    if (auto& image = object().image) image->picture = images_[i];
    if (auto& text = object().text) text->text = texts_[i];
}

}  // namespace game
