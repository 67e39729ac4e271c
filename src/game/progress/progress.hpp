#pragma once
// The game's use of the progress store: every test asks the store at the
// moment of the decision, nothing is cached.
#include <string_view>

#include "engine/scene/scene_services.hpp"
#include "engine/store/progress_store.hpp"

namespace game {

class Progress {
public:
    explicit Progress(engine::SceneServices& services) : services_(services) {}
    [[nodiscard]] bool has(std::string_view key) const { return services_.progress().hasKey(key); }
    /// The one write there is: in a scene that keeps a snapshot the flag goes with it, so
    /// that an abrupt end right after a step keeps what the step showed and hid.
    void set(std::string_view key) { services_.setFlagWithSnapshot(key); }
    [[nodiscard]] bool read(std::string_view key) const { return services_.progress().readFlag(key, false); }
    void deleteSaveFile() { services_.progress().deleteSaveFile(); }

private:
    engine::SceneServices& services_;
};

/// How the game writes a boolean into the log.
[[nodiscard]] inline const char* boolText(bool value) { return value ? "True" : "False"; }

}  // namespace game
