#pragma once
// What the save folder holds and every change made to it: reading at start,
// writing a step, deleting for a new game. Once the store has read the folder
// this runs on the save's writer thread only, so it keeps the log lines it
// would write and what it read from the disk for the store to pass on.
#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/store/save_format.hpp"

namespace engine {

/// The snapshot as kept: sorted by name, each name once.
using SavedShown = std::vector<std::pair<std::string, bool>>;
using FlagTable = std::map<std::string, bool, std::less<>>;

/// A complete, unchanging picture of the progress at one step. Its parts are
/// shared with the store, which never changes them once handed over.
struct SaveStep {
    std::shared_ptr<const FlagTable> flags;
    std::shared_ptr<const SavedShown> snapshot;
    bool snapshotSaved = false;  // the session has saved a snapshot of its own
};

class SaveDisk {
public:
    explicit SaveDisk(std::filesystem::path dir);

    /// Reads the folder at start: the progress it holds (empty if none).
    [[nodiscard]] SaveContents load();
    /// Nothing could be learnt of the file: never write over it or move it.
    void setUnreadable() { unreadable_ = true; }
    void write(const SaveStep& step);
    void remove();

    [[nodiscard]] const std::filesystem::path& file() const { return file_; }
    [[nodiscard]] bool unreadable() const noexcept { return unreadable_; }
    [[nodiscard]] bool writeFailed() const noexcept { return writeFailed_; }
    /// The log lines since the last call.
    [[nodiscard]] std::vector<LogLine> takeLog();
    /// What a file that could be read again held, to go with the progress in memory.
    [[nodiscard]] std::optional<SaveContents> takeRead();

private:
    bool loadPrevious(SaveContents& into, std::string& outcome);
    [[nodiscard]] bool readAgain();
    [[nodiscard]] bool ensureFolder(std::string& error);
    [[nodiscard]] bool moveAside(const std::filesystem::path& file, std::string& target, std::string& error);
    void writeStep(const SaveStep& step);
    void error(std::string text) { log_.push_back({LogLevel::Error, std::move(text)}); }
    void logDamaged(const std::filesystem::path& file, const std::string& problem, std::string_view outcome);

    std::filesystem::path dir_;
    std::filesystem::path file_;
    std::filesystem::path previous_;
    // Set while a damaged file could not be moved aside: writing would
    // overwrite it, so every write first tries the move again.
    std::optional<std::string> damagedInPlace_;
    // Read by the frame thread (the save notice) while a write runs.
    std::atomic<bool> unreadable_ = false;
    std::atomic<bool> writeFailed_ = false;
    // The previous copy could not be read: never replace it either.
    bool keepPrevious_ = true;
    // The file holds a good save (read or written by us): it becomes the
    // previous copy before the next write replaces it.
    bool fileIsGood_ = false;
    std::string goodBytes_;
    // What a file read again held: part of every write from then on, as the
    // steps handed over before the store took it in do not have it.
    std::optional<SaveContents> readBack_;
    bool readBackNew_ = false;
    // The snapshot last encoded, kept so a flag write does not encode it again.
    std::shared_ptr<const SavedShown> encodedFrom_;
    EncodedTable encoded_;
    std::vector<LogLine> log_;
};

}  // namespace engine
