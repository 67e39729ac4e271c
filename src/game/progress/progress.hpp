#pragma once
// The game's use of the progress store: every test asks the store at the
// moment of the decision, nothing is cached.
#include <string_view>

#include "engine/app/engine.hpp"
#include "engine/store/progress_store.hpp"

namespace game {

class Progress {
public:
    explicit Progress(engine::Engine& engine) : engine_(engine) {}
    [[nodiscard]] bool has(std::string_view key) const { return engine_.store().hasKey(key); }
    /// The one write there is: in a scene that keeps a snapshot the flag goes with it, so
    /// that an abrupt end right after a step keeps what the step showed and hid.
    void set(std::string_view key) { engine_.setFlagWithSnapshot(key); }
    [[nodiscard]] bool read(std::string_view key) const { return engine_.store().readFlag(key, false); }
    void deleteSaveFile() { engine_.store().deleteSaveFile(); }

private:
    engine::Engine& engine_;
};

/// How the game writes a boolean into the log.
[[nodiscard]] inline const char* boolText(bool value) { return value ? "True" : "False"; }

}  // namespace game
