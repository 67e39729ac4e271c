#pragma once
// The game's use of the progress store: every test asks the store at the
// moment of the decision, nothing is cached.
#include <functional>
#include <string_view>
#include <utility>

#include "engine/store/progress_store.hpp"

namespace game {

class Progress {
public:
    explicit Progress(engine::ProgressStore& store) : store_(store) {}
    /// keepScene: saves the scene snapshot; run just before each flag is written,
    /// so that an abrupt end right after a step keeps what the step showed and hid.
    Progress(engine::ProgressStore& store, std::function<void()> keepScene) : store_(store), keepScene_(std::move(keepScene)) {}
    [[nodiscard]] bool has(std::string_view key) const { return store_.hasKey(key); }
    void set(std::string_view key) {
        if (keepScene_) keepScene_();
        store_.setFlag(key);
    }
    [[nodiscard]] bool read(std::string_view key) const { return store_.readFlag(key, false); }
    void deleteSaveFile() { store_.deleteSaveFile(); }

private:
    engine::ProgressStore& store_;
    std::function<void()> keepScene_;
};

/// How the game writes a boolean into the log.
[[nodiscard]] inline const char* boolText(bool value) { return value ? "True" : "False"; }

}  // namespace game
