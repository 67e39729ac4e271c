/*
 * Turns the clicks of the object's own button into double-click calls. While enabled it holds one
 * listener, and each click is compared with the stored time of an earlier one.
 */
#include "game/pieces/double_click_button.hpp"

#include "engine/scene/scene_services.hpp"
#include "engine/scene/scene_object.hpp"

namespace game {

void DoubleClickButton::describe(engine::ClassBuilder<DoubleClickButton>& c) {
    c.needs(engine::needs::button())
        .number("doubleClickTime", &DoubleClickButton::doubleClickTime, 0.3F).handlers("OnDoubleClick", &DoubleClickButton::OnDoubleClick);
}

void DoubleClickButton::onEnable() {
    if (!object().button) return;  // the loader reports it
    listener_ = object().button->addListener([this] { DoubleClicked(); });
}

void DoubleClickButton::onDisable() {
    // Zero stands for no listener, so a disable without a successful enable removes nothing.
    if (object().button && listener_) object().button->removeListener(listener_);
    listener_ = 0;
}

void DoubleClickButton::DoubleClicked() {
    const float now = static_cast<float>(services().clock().realtimeSinceStartup());
    if (now - lastClickTime_ < doubleClickTime) {
        // The stored time is left alone here: with 0.3, clicks at 10.0, 10.2 and 10.25 run the
        // handlers twice, both measured from 10.0.
        for (const auto& call : OnDoubleClick)
            if (call) call();
    } else {
        lastClickTime_ = now;
    }
}

}  // namespace game
