/*
 * Collects the message lines of one scene file and reads single JSON values with a type check. A
 * value of the wrong type adds a line and yields a substitute, so the caller can go on and find
 * further problems.
 */
#include "engine/scene/scene_problems.hpp"

namespace engine {

using nlohmann::json;

// With label "a.json" and where "room/door" a line starts with: a.json: object 'room/door': and
// then what. An empty where drops the object part.
void SceneProblems::add(const std::string& where, const std::string& what) {
    lines_.push_back(label_ + ": " + (where.empty() ? "" : "object '" + where + "': ") + what);
}

void SceneProblems::allowOnly(const json& j, const std::string& where, std::initializer_list<const char*> keys) {
    // Silent for a value that is not an object; reporting that is left to the caller.
    if (!j.is_object()) return;
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* k : keys) known = known || it.key() == k;
        if (!known) add(where, "unknown key \"" + it.key() + "\"");
    }
}

float SceneProblems::number(const json& j, const std::string& where, const std::string& key, float fallback) {
    if (!j.is_number()) {
        add(where, "\"" + key + "\" must be a number");
        return fallback;
    }
    return j.get<float>();
}

bool SceneProblems::boolean(const json& j, const std::string& where, const std::string& key, bool fallback) {
    if (!j.is_boolean()) {
        add(where, "\"" + key + "\" must be true or false");
        return fallback;
    }
    return j.get<bool>();
}

std::string SceneProblems::string(const json& j, const std::string& where, const std::string& key) {
    if (!j.is_string()) {
        add(where, "\"" + key + "\" must be a string");
        // The substitute is an empty string, which callers cannot tell from "" in the file.
        return {};
    }
    return j.get<std::string>();
}

Color SceneProblems::colour(const json& j, const std::string& where, const std::string& key, Color fallback) {
    if (j.is_string())
        if (auto c = Color::parse(j.get<std::string>())) return *c;
    // Reached both by a value that is no string and by a string that does not parse.
    add(where, "\"" + key + "\" must be a colour \"#rrggbb\" or \"#rrggbbaa\"");
    return fallback;
}

Vec2 SceneProblems::pair(const json& j, const std::string& where, const std::string& key) {
    if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) return {j[0].get<float>(), j[1].get<float>()};
    add(where, "\"" + key + "\" must be [x, y]");
    return {};
}

}  // namespace engine
