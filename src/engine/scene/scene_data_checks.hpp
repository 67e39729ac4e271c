#pragma once
// What a scene names in the data folder, pictures and sound clips: each one
// missing, or named by a path leading out of the folder, is a problem.
#include <string>

#include "engine/scene/scene_problems.hpp"

namespace engine {

struct SceneSources;

class DataFolderChecks {
public:
    DataFolderChecks(const SceneSources& sources, SceneProblems& problems) : src_(sources), p_(problems) {}
    void picture(const std::string& picture, const std::string& where);
    void sound(const std::string& clip, const std::string& where);

private:
    const SceneSources& src_;
    SceneProblems& p_;
};

}  // namespace engine
