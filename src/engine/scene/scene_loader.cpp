/*
 * Turns scene text into a finished Scene in two steps that share one problem list, and throws a
 * SceneError if that list holds anything at the end. loadSceneFile fetches the text and a label,
 * then hands over to loadSceneText.
 */
#include "engine/scene/scene_loader.hpp"

#include "engine/files/game_files.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_resolver.hpp"

namespace engine {

namespace {

std::string joinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

}  // namespace

// The base is built before problems_, so joinLines still sees the full list; the move comes after.
SceneError::SceneError(std::vector<std::string> problems)
    : std::runtime_error(joinLines(problems)), problems_(std::move(problems)) {}

std::unique_ptr<Scene> loadSceneText(const std::string& text, const std::string& label, const std::string& name,
                                     SceneServices& services, const SceneSources& sources) {
    SceneProblems problems(label);
    SceneDocument read = readSceneDocument(text, problems);
    auto scene = std::make_unique<Scene>(name, services);
    resolveSceneDocument(read, *scene, sources, problems);
    // Tested after both steps, so problems of shape and of resolving are reported together; the
    // throw frees the scene built so far.
    if (!problems.lines().empty()) throw SceneError(std::move(problems.lines()));
    return scene;
}

std::unique_ptr<Scene> loadSceneFile(const std::string& path, const std::string& name, SceneServices& services, const SceneSources& sources) {
    std::string text, why;
    if (!sources.files->read(path, text, why, kMaxSceneBytes)) throw SceneError({why});
    return loadSceneText(text, sources.files->describe(path), name, services, sources);
}

}  // namespace engine
