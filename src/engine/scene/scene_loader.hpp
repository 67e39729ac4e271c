#pragma once
// Builds a Scene from data/scenes/NAME.json and checks it whole before the
// first frame: every problem (syntax, unknown keys, missing objects, pictures,
// handlers, fields of the wrong kind) is collected and reported at once.
// Two steps: the text is read into a plain document (scene_document.hpp), which
// is then resolved into the scene (scene_resolver.hpp).
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

class SceneServices;
class GameFiles;
class Registry;
class Scene;

/// Thrown with every problem of a scene file, one per line.
class SceneError : public std::runtime_error {
public:
    explicit SceneError(std::vector<std::string> problems);
    [[nodiscard]] const std::vector<std::string>& problems() const noexcept { return problems_; }

private:
    std::vector<std::string> problems_;
};

struct SceneSources {
    std::filesystem::path dataDir;  // names the data folder in messages
    const Registry* registry = nullptr;
    const std::map<std::string, std::string>* strings = nullptr;  // text keys of the current language
    const GameFiles* files = nullptr;  // the scene files, pictures and sounds
    std::string stringsMissing;  // names the strings file when there is none: said once, not per key
};

/// Far more than a scene file holds (the largest is some 60 KB).
inline constexpr std::size_t kMaxSceneBytes = std::size_t{16} << 20;

/// Loads the scene from the game file `path` (e.g. "scenes/Closet1.json"); `name` becomes the scene's name.
std::unique_ptr<Scene> loadSceneFile(const std::string& path, const std::string& name, SceneServices& services, const SceneSources& sources);

/// Loads from text (tests); `label` stands for the file name in messages.
std::unique_ptr<Scene> loadSceneText(const std::string& text, const std::string& label, const std::string& name,
                                     SceneServices& services, const SceneSources& sources);

}  // namespace engine
