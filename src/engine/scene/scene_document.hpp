#pragma once
// A scene file as written, checked for shape only: names are still names,
// pictures and sounds still paths, behaviours still class names with their
// fields as given. Resolving it into a Scene is the second step.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/clip.hpp"
#include "engine/core/math.hpp"
#include "engine/scene/camera.hpp"
#include "engine/scene/components.hpp"
#include "engine/scene/scene_problems.hpp"

namespace engine {

struct BehaviourDoc {
    std::string className;
    nlohmann::json fields;  // as written: their kinds are the class's, known when resolved
};

struct ObjectDoc {
    std::string name;
    std::string path;  // "parent/child", the object's name in messages
    std::optional<Rect> rect;  // left out: fills the parent
    std::optional<bool> active;
    bool saved = false;
    float depth = 0;
    float rotation = 0;
    float scale = 1;
    std::vector<std::string> tags;
    std::optional<Image> image;
    std::optional<Text> text;
    std::optional<std::string> textKey;  // replaces the text with the current language's
    std::optional<Button> button;  // listeners hold their "Class.Handler" names only
    std::optional<Toggle> toggle;
    std::optional<Slider> slider;
    std::optional<Collider> collider;
    std::optional<Body> body;
    std::optional<LineRenderer> line;
    std::vector<SoundSource> sounds;
    std::vector<Clip> clips;  // tracks with their targets unresolved
    std::vector<BehaviourDoc> behaviours;
    std::vector<ObjectDoc> children;
};

struct SceneDocument {
    Camera camera;
    std::vector<ObjectDoc> objects;
};

/// Reads a scene file's text into a document. Text that is not JSON throws SceneError with its
/// line and column; problems of shape go to `problems` and reading goes on.
SceneDocument readSceneDocument(const std::string& text, SceneProblems& problems);

}  // namespace engine
