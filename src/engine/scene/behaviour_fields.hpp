#pragma once
// A behaviour's fields from the values its scene file gives, read by the kinds
// its class declares once every object of the scene is known: a value of the
// wrong kind, a name not found, a need unmet or a field the class lacks is a problem.
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class Behaviour;
class DataFolderChecks;
class Scene;
class SceneObject;
class SceneProblems;
struct ClassInfo;

void wireBehaviourFields(Behaviour& behaviour, SceneObject& object, const ClassInfo& info, const nlohmann::json& fields,
                         const std::string& where, Scene& scene, DataFolderChecks& files, SceneProblems& problems);

}  // namespace engine
