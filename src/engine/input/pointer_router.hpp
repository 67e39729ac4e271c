#pragma once
// Routes pointer presses to the topmost shown object that takes them: buttons
// click on release over the same button, toggles flip, sliders follow the
// pointer, pressable areas get press / drag / release.
#include "engine/core/math.hpp"

namespace engine {

class Scene;
class SceneObject;

class PointerRouter {
public:
    /// The topmost shown object under a canvas point that takes presses.
    [[nodiscard]] static SceneObject* hitTest(const Scene& scene, Vec2 canvas);

    void press(Scene& scene, Vec2 canvas);
    void move(Scene& scene, Vec2 canvas);
    void release(Scene& scene, Vec2 canvas);
    /// Each frame while the pointer is held on a pressable area.
    void dragFrame();
    /// The object pressed last (tests, the scenario's press check).
    [[nodiscard]] SceneObject* lastPressed() const noexcept { return lastPressed_; }
    [[nodiscard]] SceneObject* lastClicked() const noexcept { return lastClicked_; }
    void forget() noexcept { pressed_ = lastPressed_ = lastClicked_ = nullptr; }
    void clearLastClicked() noexcept { lastClicked_ = nullptr; }

private:
    SceneObject* pressed_ = nullptr;
    SceneObject* lastPressed_ = nullptr;
    SceneObject* lastClicked_ = nullptr;
};

/// Flips a toggle as a click does, honouring its group, and calls its listeners.
void clickToggle(Scene& scene, SceneObject& object);
/// Turns a toggle on from code, turning off the others of its group; calls no listeners.
void turnToggleOn(Scene& scene, SceneObject& object);
/// Calls a button's scene listeners and code listeners.
void clickButton(SceneObject& object);

}  // namespace engine
