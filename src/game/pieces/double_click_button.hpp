#pragma once
// A button that, besides its ordinary click, raises OnDoubleClick when it is
// clicked twice within doubleClickTime. Listens to its own button's clicks
// while enabled.
#include <functional>
#include <vector>

#include "engine/scene/behaviour.hpp"
#include "engine/scene/registry.hpp"

namespace game {

class DoubleClickButton : public engine::Behaviour {
public:
    static void describe(engine::ClassBuilder<DoubleClickButton>& c);

    void onEnable() override;
    void onDisable() override;

    float doubleClickTime = 0.3F;
    std::vector<std::function<void()>> OnDoubleClick;

private:
    void DoubleClicked();
    float lastClickTime_ = 0;  // the last click that did not raise the event
    int listener_ = 0;
};

}  // namespace game
