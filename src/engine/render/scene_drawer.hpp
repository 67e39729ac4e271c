#pragma once
#include "engine/scene/camera.hpp"

namespace engine {

class Renderer;
class Scene;
class SceneObject;

/// Draws every shown object in tree order (later siblings on top), letterboxed.
/// The caller brackets it with the renderer's beginFrame / endFrame.
/// `pressed` is drawn a little darker, so a press shows.
void drawScene(Scene& scene, Renderer& renderer, const ViewTransform& view, const SceneObject* pressed);

}  // namespace engine
