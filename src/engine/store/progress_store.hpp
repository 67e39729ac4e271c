#pragma once
// The player's progress: named flags plus a snapshot of which marked scene
// objects are shown, kept in one file that is rewritten whole and durably on
// every change, with the save before it kept beside it as "SaveFile.previous".
// Faults are logged, never thrown: losing a save must not stop play. A file
// that is damaged is moved aside, never overwritten, and the previous copy
// takes its place; a file that cannot be read right now is left alone.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct SaveContents;
struct EncodedTable;

class ProgressStore {
public:
    /// dir: the per-user data folder; the file is dir/"SaveFile". Reads it at once.
    explicit ProgressStore(std::filesystem::path dir);

    [[nodiscard]] bool hasKey(std::string_view key) const;
    /// Sets key = true; on disk when this returns (or the failure is logged).
    void setFlag(std::string_view key);
    /// Sets every key = true, in one write (tools that put a whole game in place).
    void setFlags(const std::vector<std::string>& keys);
    /// Sets key = true and replaces the snapshot, in one write: the scene on disk
    /// always goes with the step that changed it.
    void setFlagWithSnapshot(std::string_view key, const std::vector<std::pair<std::string, bool>>& shownByName);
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
    /// Every key there is, in order (tools and checks; the game asks by name).
    [[nodiscard]] std::vector<std::string> keys() const;
    /// How many times deleteSaveFile ran on this store (a New game).
    [[nodiscard]] unsigned deletions() const noexcept { return deletions_; }
    /// False while the save file could not be read: nothing is written over it.
    [[nodiscard]] bool saving() const noexcept { return !unreadable_; }
    /// True from a write that did not reach the disk until one that does: the
    /// progress since is kept in memory only (the player is told).
    [[nodiscard]] bool writeFailed() const noexcept { return writeFailed_; }

    /// Called with the bytes of every save any store of this process writes,
    /// once they are on disk (the harnesses keep each one); empty: none.
    using WriteWatch = std::function<void(const std::filesystem::path& file, std::string_view bytes)>;
    static void watchWrites(WriteWatch watch);

    /// Reads a save file's flags from disk without keeping it or moving it;
    /// empty if it is missing, and empty with an error logged if it is damaged.
    static std::map<std::string, bool> readFlagsOnDisk(const std::filesystem::path& file);

private:
    void load();
    bool loadPrevious(std::string& outcome);
    void writeAll();
    [[nodiscard]] bool readAgain();
    [[nodiscard]] bool ensureFolder(std::string& error) const;
    [[nodiscard]] bool moveAside(const std::filesystem::path& file, std::string& target, std::string& error);
    void take(SaveContents contents, std::string bytes);
    void putFlag(std::string_view key);
    void putSnapshot(const std::vector<std::pair<std::string, bool>>& shownByName);
    /// Replaces the snapshot in memory; its encoded form is made again when next written.
    void replaceSnapshot(std::map<std::string, bool> snapshot);
    [[nodiscard]] const EncodedTable& encodedSnapshot();

    std::filesystem::path dir_;
    std::filesystem::path file_;
    std::filesystem::path previous_;
    std::map<std::string, bool, std::less<>> flags_;
    std::map<std::string, bool> snapshot_;
    // snapshot_ as written in the file, made on the first write after it changed.
    std::shared_ptr<const EncodedTable> encodedSnapshot_;
    // Set while a damaged file could not be moved aside: writing would
    // overwrite it, so every write first tries the move again.
    std::optional<std::string> damagedInPlace_;
    // The file is there but could not be read: never write over it or move it.
    bool unreadable_ = false;
    // The previous copy could not be read: never replace it either.
    bool keepPrevious_ = true;
    // The file holds a good save (read or written by us): it becomes the
    // previous copy before the next write replaces it.
    bool fileIsGood_ = false;
    std::string goodBytes_;
    bool snapshotSaved_ = false;  // this session saved a snapshot of its own
    unsigned deletions_ = 0;
    bool writeFailed_ = false;
};

}  // namespace engine
