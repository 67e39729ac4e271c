#pragma once
// Tells the player, without stopping play, while progress cannot be saved
// (a full disk, a folder that turned read-only, a save that could not be read),
// and for a few seconds once it is saved again.
#include "engine/scene/behaviour.hpp"
#include "engine/scene/registry.hpp"

namespace game {

class SaveNotice : public engine::Behaviour {
public:
    static void describe(engine::ClassBuilder<SaveNotice>& c) {
        c.object("savePanel", &SaveNotice::savePanel)
            .object("saveFailingText", &SaveNotice::saveFailingText)
            .object("saveBackText", &SaveNotice::saveBackText);
    }
    void update() override;

    static constexpr float kBackSeconds = 3.0F;
    engine::SceneObject* savePanel = nullptr;
    engine::SceneObject* saveFailingText = nullptr;
    engine::SceneObject* saveBackText = nullptr;

private:
    bool failing_ = false;
    float backFor_ = 0;  // seconds the "saved again" word has left
};

}  // namespace game
