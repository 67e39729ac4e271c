#pragma once
// The problems of one scene file, and the typed reads of its values that add to them.
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

/// Every problem of one file, each prefixed with the file and, when there is one, the object.
class SceneProblems {
public:
    explicit SceneProblems(std::string label) : label_(std::move(label)) {}
    void add(const std::string& where, const std::string& what);
    [[nodiscard]] const std::string& label() const noexcept { return label_; }
    [[nodiscard]] std::vector<std::string>& lines() noexcept { return lines_; }

    // Typed reads: a value of the wrong type is a problem and gives the fallback.
    float number(const nlohmann::json& j, const std::string& where, const std::string& key, float fallback);
    bool boolean(const nlohmann::json& j, const std::string& where, const std::string& key, bool fallback);
    std::string string(const nlohmann::json& j, const std::string& where, const std::string& key);
    Color colour(const nlohmann::json& j, const std::string& where, const std::string& key, Color fallback);
    Vec2 pair(const nlohmann::json& j, const std::string& where, const std::string& key);
    void allowOnly(const nlohmann::json& j, const std::string& where, std::initializer_list<const char*> keys);

private:
    std::string label_;
    std::vector<std::string> lines_;
};

}  // namespace engine
