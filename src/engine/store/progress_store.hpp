#pragma once
// The player's progress: named flags plus a snapshot of which marked scene
// objects are shown, kept in one JSON file that is rewritten whole and durably
// on every change. Faults are logged, never thrown: losing a save must not
// stop play, and a file we cannot read is kept aside rather than overwritten.
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class ProgressStore {
public:
    /// dir: the per-user data folder; the file is dir/"SaveFile". Reads it at once.
    explicit ProgressStore(std::filesystem::path dir);

    [[nodiscard]] bool hasKey(std::string_view key) const;
    /// Sets key = true; on disk when this returns (or the failure is logged).
    void setFlag(std::string_view key);
    /// The stored bool, or fallback if the key is not there.
    [[nodiscard]] bool readFlag(std::string_view key, bool fallback) const;
    /// Removes the file: all keys and the snapshot are gone.
    void deleteSaveFile();

    /// Snapshot of marked objects: object name -> shown (own active flag).
    /// Replaces the previous snapshot; on disk when this returns.
    void saveSnapshot(const std::vector<std::pair<std::string, bool>>& shownByName);
    /// The snapshot last saved (empty map if none).
    [[nodiscard]] const std::map<std::string, bool>& snapshot() const;

    [[nodiscard]] const std::filesystem::path& filePath() const;

    /// Reads a save file's flags from disk without keeping it or moving it;
    /// empty if it is missing, and empty with an error logged if it is damaged.
    static std::map<std::string, bool> readFlagsOnDisk(const std::filesystem::path& file);

private:
    void load();
    void writeAll();
    [[nodiscard]] bool ensureFolder(std::string& error) const;
    [[nodiscard]] bool moveDamagedAside(std::string& error);
    [[nodiscard]] std::string serialize() const;

    std::filesystem::path dir_;
    std::filesystem::path file_;
    std::map<std::string, bool, std::less<>> flags_;
    std::map<std::string, bool> snapshot_;
    // Set while a damaged file could not be moved aside: writing would
    // overwrite it, so every write first tries the move again.
    std::optional<std::string> damagedInPlace_;
};

}  // namespace engine
