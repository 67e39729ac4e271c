#pragma once
// The player's progress: named flags plus a snapshot of which marked scene
// objects are shown, kept in one file that is rewritten whole and durably on
// every change, with the save before it kept beside it as "SaveFile.previous".
// The frame thread only hands each step over: the store's writer thread puts
// it on disk, the newest step first in line, in the order of the steps.
// Faults are logged, never thrown: losing a save must not stop play. A file
// that is damaged is moved aside, never overwritten, and the previous copy
// takes its place; a file that cannot be read right now is left alone.
#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/store/background_writer.hpp"
#include "engine/store/save_disk.hpp"

namespace engine {

class ProgressStore {
public:
    /// dir: the per-user data folder; the file is dir/"SaveFile". Reads it at once.
    /// Every write this process handed over is on disk before it reads.
    explicit ProgressStore(std::filesystem::path dir);
    /// Waits for the last write.
    ~ProgressStore();
    ProgressStore(const ProgressStore&) = delete;
    ProgressStore& operator=(const ProgressStore&) = delete;

    [[nodiscard]] bool hasKey(std::string_view key) const;
    /// Sets key = true; on disk within a frame's time (or the failure is logged).
    void setFlag(std::string_view key);
    /// Sets every key = true, in one write (tools that put a whole game in place).
    void setFlags(const std::vector<std::string>& keys);
    /// Sets key = true and replaces the snapshot, in one write: the scene on disk
    /// always goes with the step that changed it.
    void setFlagWithSnapshot(std::string_view key, std::vector<std::pair<std::string, bool>> shownByName);
    /// The stored bool, or fallback if the key is not there.
    [[nodiscard]] bool readFlag(std::string_view key, bool fallback) const;
    /// Removes the file: all keys and the snapshot are gone.
    void deleteSaveFile();

    /// Snapshot of marked objects: object name -> shown (own active flag).
    /// Replaces the previous snapshot; on disk within a frame's time.
    void saveSnapshot(std::vector<std::pair<std::string, bool>> shownByName);
    /// The snapshot last saved (empty map if none).
    [[nodiscard]] const std::map<std::string, bool>& snapshot() const;
    /// One object's entry in it, without making the map.
    [[nodiscard]] std::optional<bool> savedShown(std::string_view name) const;

    [[nodiscard]] const std::filesystem::path& filePath() const;
    /// Every key there is, in order (tools and checks; the game asks by name).
    [[nodiscard]] std::vector<std::string> keys() const;
    /// How many times deleteSaveFile ran on this store (a New game).
    [[nodiscard]] unsigned deletions() const noexcept { return deletions_; }
    /// False while the save file could not be read: nothing is written over it.
    [[nodiscard]] bool saving() const noexcept { return !disk_.unreadable(); }
    /// True from a write that did not reach the disk until one that does: the
    /// progress since is kept in memory only (the player is told).
    [[nodiscard]] bool writeFailed() const noexcept { return disk_.writeFailed(); }

    /// Returns once every step so far is on disk (or its failure known), and
    /// passes on what the writes logged. Closing and going to the background wait here.
    void waitForWrites();
    /// Passes on what the writes since logged or read back; never waits (once a frame).
    void poll();
    /// waitForWrites on every store of this process, without passing anything on.
    static void waitForAllWrites();

    /// Called with the bytes of every save any store of this process writes,
    /// once they are on disk (the harnesses keep each one), on the writer
    /// thread; empty: none.
    using WriteWatch = std::function<void(const std::filesystem::path& file, std::string_view bytes)>;
    static void watchWrites(WriteWatch watch);

    /// Reads a save file's flags from disk without keeping it or moving it;
    /// empty if it is missing, and empty with an error logged if it is damaged.
    static std::map<std::string, bool> readFlagsOnDisk(const std::filesystem::path& file);

private:
    void hand(BackgroundWriter::Kind kind);
    void putFlag(std::string_view key);
    void putSnapshot(std::vector<std::pair<std::string, bool>> shownByName);
    void replaceSnapshot(const std::map<std::string, bool>& snapshot);
    // The flags, copied first if a step still holds them.
    FlagTable& flagsToChange();
    // Runs on the writer thread after each write: what it logged and read, for the frame thread.
    void report();

    std::filesystem::path file_;
    // Shared with the steps handed over: changed in place only until the next one is.
    std::shared_ptr<FlagTable> flags_;
    bool flagsHandedOver_ = false;  // a step holds flags_: the next change copies it first
    // Shared with the steps handed over, so never changed: a new snapshot is a new table.
    std::shared_ptr<const SavedShown> snapshot_;
    // snapshot_ as a map, made when asked for.
    mutable std::shared_ptr<const SavedShown> mapMadeFrom_;
    mutable std::map<std::string, bool> snapshotMap_;
    bool snapshotSaved_ = false;  // this session saved a snapshot of its own
    unsigned deletions_ = 0;

    SaveDisk disk_;
    std::mutex reportMutex_;
    std::vector<LogLine> reportedLog_;
    std::optional<SaveContents> reportedRead_;
    std::atomic<bool> reported_ = false;
    // Last: it stops, after the last write, before anything it writes from goes.
    BackgroundWriter writer_;
};

}  // namespace engine
