#pragma once
// Tells the player, for a few seconds and in the game's language, that an
// outside address could not be opened: without it a link button that finds no
// browser looks as if it did nothing.
#include "engine/scene/behaviour.hpp"
#include "engine/scene/registry.hpp"

namespace game {

enum class OutsideLink;

class LinkNotice : public engine::Behaviour {
public:
    static void describe(engine::ClassBuilder<LinkNotice>& c) { c.object("linkPanel", &LinkNotice::linkPanel); }
    /// Counts the notice's time down and takes it away when it is up.
    void update() override;
    /// Opens the link; shows the notice when the browser did not take it.
    void open(OutsideLink link);

    static constexpr float kSeconds = 3.0F;
    engine::SceneObject* linkPanel = nullptr;  // the notice, with its text in the run's language

private:
    float shownFor_ = 0;  // seconds the notice has left
};

}  // namespace game
