#pragma once
// The game's use of the progress store: every test asks the store at the
// moment of the decision, nothing is cached.
#include <string_view>

#include "engine/app/engine.hpp"
#include "engine/store/progress_store.hpp"

namespace game {

class Progress {
public:
    explicit Progress(engine::ProgressStore& store) : store_(store) {}
    /// Each flag is written together with the scene's snapshot, so that an abrupt
    /// end right after a step keeps what the step showed and hid.
    static Progress keepingScene(engine::Engine& engine) {
        Progress p(engine.store());
        p.engine_ = &engine;
        return p;
    }
    [[nodiscard]] bool has(std::string_view key) const { return store_.hasKey(key); }
    void set(std::string_view key) {
        if (engine_) engine_->setFlagWithSnapshot(key);
        else store_.setFlag(key);
    }
    [[nodiscard]] bool read(std::string_view key) const { return store_.readFlag(key, false); }
    void deleteSaveFile() { store_.deleteSaveFile(); }

private:
    engine::ProgressStore& store_;
    engine::Engine* engine_ = nullptr;
};

/// How the game writes a boolean into the log.
[[nodiscard]] inline const char* boolText(bool value) { return value ? "True" : "False"; }

}  // namespace game
