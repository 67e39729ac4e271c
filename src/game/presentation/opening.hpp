#pragma once
// The opening story: a panel told in two taps, shown once per game; the flag
// "Gotopening" remembers that it has been seen.
#include "engine/scene/behaviour.hpp"
#include "engine/scene/registry.hpp"

namespace game {

class OpenBtn : public engine::Behaviour {
public:
    static void describe(engine::ClassBuilder<OpenBtn>& c);

    /// Shows the panel, logs whether the opening was seen, and hides it again if so.
    void start() override;
    void PushopenBtn();
    void PushopenBtn2();

    engine::SceneObject* openPanel = nullptr;
    engine::SceneObject* Opentext = nullptr;
    /// The second picture's caption, below the first one's and hidden with it at the second tap.
    engine::SceneObject* Opentext2 = nullptr;
    engine::SceneObject* openBtn = nullptr;
    engine::SceneObject* openBtn2 = nullptr;
    engine::SceneObject* open1 = nullptr;
    engine::SceneObject* open2 = nullptr;
    engine::SceneObject* open3 = nullptr;

private:
    engine::Task coroutineA();
};

}  // namespace game
