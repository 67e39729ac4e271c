/*
 * Builds ready-made needs for class descriptions, each pairing the words of a problem message with
 * a test for one part of an object. The tests read the object when called, so a need can be made
 * before any scene exists.
 */
#include <string>

#include "engine/scene/registry.hpp"
#include "engine/scene/scene_object.hpp"

namespace engine::needs {

Need button() { return {"a button", [](const SceneObject& o) { return o.button.has_value(); }}; }
Need toggle() { return {"a toggle", [](const SceneObject& o) { return o.toggle.has_value(); }}; }
Need slider() { return {"a slider", [](const SceneObject& o) { return o.slider.has_value(); }}; }
Need text() { return {"a text", [](const SceneObject& o) { return o.text.has_value(); }}; }
Need image() { return {"an image", [](const SceneObject& o) { return o.image.has_value(); }}; }
Need collider() { return {"a collider", [](const SceneObject& o) { return o.collider.has_value(); }}; }
Need body() { return {"a body", [](const SceneObject& o) { return o.body.has_value(); }}; }
Need line() { return {"a line", [](const SceneObject& o) { return o.line.has_value(); }}; }
// The count is captured by value because the test outlives this call. Extra sources also pass:
// sounds(20) accepts 21.
Need sounds(size_t count) {
    return {std::to_string(count) + " sound sources", [count](const SceneObject& o) { return o.sounds.size() >= count; }};
}

}  // namespace engine::needs
