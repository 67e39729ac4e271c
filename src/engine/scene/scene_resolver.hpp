#pragma once
// The second step of loading: a document into a scene. Objects, behaviours and
// components are made; names, pictures, sounds, text keys, classes, fields and
// handlers are looked up, each failure a problem.
#include "engine/scene/scene_document.hpp"

namespace engine {

class Scene;
struct SceneSources;

void resolveSceneDocument(SceneDocument& doc, Scene& scene, const SceneSources& sources, SceneProblems& problems);

}  // namespace engine
