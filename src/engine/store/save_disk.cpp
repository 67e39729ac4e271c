#include "engine/store/save_disk.hpp"

#include <cerrno>
#include <chrono>
#include <exception>
#include <system_error>
#include <thread>
#include <utility>

#include <unistd.h>

#include "engine/core/printable.hpp"
#include "engine/store/durable_file.hpp"
#include "engine/store/save_reads.hpp"
#include "engine/store/write_watch.hpp"

namespace engine {
namespace fs = std::filesystem;

SaveDisk::SaveDisk(fs::path dir) : dir_(std::move(dir)), file_(dir_ / "SaveFile"), previous_(dir_ / "SaveFile.previous") {}

std::vector<LogLine> SaveDisk::takeLog() { return std::exchange(log_, {}); }

std::optional<SaveContents> SaveDisk::takeRead() {
    if (!readBackNew_) return std::nullopt;
    readBackNew_ = false;
    return readBack_;
}

void SaveDisk::logDamaged(const fs::path& file, const std::string& problem, std::string_view outcome) {
    error(damagedText(file, problem, outcome));
}

SaveContents SaveDisk::load() {
    SaveContents loaded;
    // Writes cut off by a kill leave their temp files behind.
    removeFilesStartingWith(dir_, "." + file_.filename().string() + ".tmp-");
    removeFilesStartingWith(dir_, "." + previous_.filename().string() + ".tmp-");

    ReadResult read = readRetrying(file_);
    if (read.status == ReadResult::Status::Missing) {
        // Normally a fresh game. A previous copy alone means the save was set
        // aside and nothing was written since: it is still the player's game.
        std::error_code ec;
        if (!fs::exists(previous_, ec)) return loaded;
        std::string outcome;
        if (loadPrevious(loaded, outcome)) error("Save file " + file_.string() + " is missing; " + outcome);
        return loaded;
    }
    if (read.status == ReadResult::Status::Failed) {
        unreadable_ = true;
        std::string outcome;
        std::error_code ec;
        const bool fromPrevious = fs::exists(previous_, ec) && loadPrevious(loaded, outcome);
        error("Could not read save file " + file_.string() + " (" + read.error + "); playing on " +
              (fromPrevious ? "from the previous copy " + previous_.string() + " " : std::string()) + "without saving over it");
        return loaded;
    }
    std::string problem;
    if (auto contents = decodeSave(read.bytes, problem)) {
        goodBytes_ = std::move(read.bytes);
        fileIsGood_ = true;
        return std::move(*contents);
    }
    damagedInPlace_ = problem;
    std::string target;
    std::string why;
    if (!moveAside(file_, target, why)) {
        std::string outcome;
        std::error_code ec;
        const bool fromPrevious = fs::exists(previous_, ec) && loadPrevious(loaded, outcome);
        logDamaged(file_, problem,
                   "could not move it aside (" + why + "); leaving it untouched and " +
                       (fromPrevious ? outcome : std::string("starting fresh")));
        return loaded;
    }
    damagedInPlace_.reset();
    std::string outcome = "starting fresh";
    std::error_code ec;
    if (fs::exists(previous_, ec)) loadPrevious(loaded, outcome);
    logDamaged(file_, problem, (target.empty() ? std::string() : "moved aside to " + target + "; ") + outcome);
    return loaded;
}

// Loads the previous copy into `into`; `outcome` says what came of it for the
// caller's log line. A damaged previous copy is moved aside as well.
bool SaveDisk::loadPrevious(SaveContents& into, std::string& outcome) {
    ReadResult read = readRetrying(previous_);
    if (read.status == ReadResult::Status::Missing) {
        outcome = "starting fresh";
        return false;
    }
    if (read.status == ReadResult::Status::Failed) {
        keepPrevious_ = false;
        outcome = "starting fresh (the previous copy could not be read either: " + read.error + ")";
        return false;
    }
    std::string problem;
    if (auto contents = decodeSave(read.bytes, problem)) {
        into = std::move(*contents);
        goodBytes_ = std::move(read.bytes);
        outcome = "loaded the previous copy " + previous_.string();
        return true;
    }
    std::string target;
    std::string why;
    if (!moveAside(previous_, target, why)) keepPrevious_ = false;
    outcome = "starting fresh (the previous copy is damaged too: " + printable(problem) +
              (target.empty() ? "" : "; moved aside to " + target) + ")";
    return false;
}

bool SaveDisk::moveAside(const fs::path& file, std::string& target, std::string& why) {
    // First free number: never replaces an earlier damaged file.
    for (unsigned n = 1;; ++n) {
        fs::path to = file;
        to += ".damaged-" + std::to_string(n);
        const FileResult r = renameNoReplace(file, to);
        if (r.errorNumber == EEXIST) continue;
        if (!r && r.errorNumber != ENOENT) {
            why = r.error;
            return false;
        }
        if (r) {
            target = to.string();
            if (const FileResult s = syncFolder(dir_); !s)
                error("Could not sync folder after moving " + file.string() + " aside: " + s.error);
        }
        return true;  // moved, or someone else already removed it
    }
}

bool SaveDisk::ensureFolder(std::string& why) {
    std::error_code ec;
    if (fs::is_directory(dir_, ec)) return true;

    // Remember which levels are new: each needs its parent synced to last.
    std::vector<fs::path> created;
    for (fs::path p = dir_; !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
        created.push_back(p);
        if (p == p.parent_path()) break;
    }
    fs::create_directories(dir_, ec);
    if (ec) {
        why = "could not create folder " + dir_.string() + ": " + ec.message();
        return false;
    }
    for (const fs::path& p : created) {
        const fs::path parent = p.has_parent_path() ? p.parent_path() : fs::path(".");
        if (const FileResult s = syncFolder(parent); !s) {
            why = s.error;
            return false;
        }
    }
    return true;
}

// The file could not be read at start: try again, and once it reads, go on
// from what it holds together with what was set since.
bool SaveDisk::readAgain() {
    ReadResult read = readRetrying(file_);
    if (read.status == ReadResult::Status::Failed) return false;
    unreadable_ = false;
    if (read.status == ReadResult::Status::Missing) return true;
    std::string problem;
    auto contents = decodeSave(read.bytes, problem);
    if (!contents) {
        damagedInPlace_ = problem;
        std::string target;
        std::string why;
        if (moveAside(file_, target, why)) {
            damagedInPlace_.reset();
            logDamaged(file_, problem, (target.empty() ? std::string() : "moved aside to " + target + "; ") +
                                           "going on with the progress in memory");
        }
        return true;
    }
    if (readBack_) {
        for (auto& [key, value] : contents->flags) readBack_->flags.try_emplace(key, value);
        readBack_->snapshot = std::move(contents->snapshot);
    } else {
        readBack_ = std::move(*contents);
    }
    readBackNew_ = true;
    goodBytes_ = std::move(read.bytes);
    fileIsGood_ = true;
    log_.push_back({LogLevel::Info, "Save file " + file_.string() + " can be read again; saving resumes"});
    return true;
}

void SaveDisk::write(const SaveStep& step) {
    try {
        writeStep(step);
    } catch (const std::exception& e) {
        writeFailed_ = true;
        error("Could not write save file " + file_.string() + ": " + e.what());
    }
}

void SaveDisk::writeStep(const SaveStep& step) {
    // Only the outcome is stored: the save notice must not blink while a write runs.
    auto failed = [this](std::string text) {
        writeFailed_ = true;
        error(std::move(text));
    };
    const std::string notSaving = "Not saving to " + file_.string() + ": it could not be read, and writing could lose what it holds";
    if (unreadable_ && !readAgain()) return failed(notSaving);
    std::string why;
    if (!ensureFolder(why)) return failed("Could not write save file " + file_.string() + ": " + why);
    if (damagedInPlace_) {
        std::string target;
        if (!moveAside(file_, target, why))
            return failed("Could not write save file " + file_.string() + ": the damaged file there could not be moved aside: " + why);
        if (!target.empty()) logDamaged(file_, *damagedInPlace_, "moved aside to " + target);
        damagedInPlace_.reset();
    }
    // Only a file read as good or written here is ever replaced: one that
    // appeared unread (or seemed missing at start) is read first.
    std::error_code ec;
    if (!fileIsGood_ && fs::exists(fs::symlink_status(file_, ec))) {
        unreadable_ = true;
        if (!readAgain()) return failed(notSaving);
    }
    std::string bytes;
    if (readBack_) {
        FlagTable flags = *step.flags;
        for (const auto& [key, value] : readBack_->flags) flags.try_emplace(key, value);
        bytes = step.snapshotSaved ? encodeSave(flags, encodeTable(*step.snapshot)) : encodeSave(flags, readBack_->snapshot);
    } else {
        if (encodedFrom_ != step.snapshot) {
            encoded_ = encodeTable(*step.snapshot);
            encodedFrom_ = step.snapshot;
        }
        bytes = encodeSave(*step.flags, encoded_);
    }
    if (bytes.size() > kMaxSaveBytes) {
        // The next start would take it for damaged: keep the last good save instead.
        return failed("Not saving to " + file_.string() + ": the progress would take " + std::to_string(bytes.size()) +
                      " bytes, more than a save may hold (" + std::to_string(kMaxSaveBytes) + ")");
    }
    if (fileIsGood_ && keepPrevious_) {
        if (const FileResult r = linkReplacing(file_, previous_, goodBytes_); !r)
            error("Could not keep the previous save " + previous_.string() + ": " + r.error);
    }
    if (const FileResult r = writeFileDurably(file_, bytes); !r) return failed("Could not write save file " + file_.string() + ": " + r.error);
    fileIsGood_ = true;
    writeFailed_ = false;
    goodBytes_ = std::move(bytes);
    tellWatch(file_, goodBytes_);
}

void SaveDisk::remove() {
    readBack_.reset();
    readBackNew_ = false;
    try {
        if (unreadable_) {
            error("Not deleting save file " + file_.string() + ": it could not be read; the new game is not saved");
            return;
        }
        std::string why;
        if (damagedInPlace_) {
            // Even a new game keeps the damaged file, just out of the way.
            std::string target;
            if (!moveAside(file_, target, why)) {
                error("Could not delete save file " + file_.string() + ": the damaged file there could not be moved aside: " + why);
                return;
            }
            damagedInPlace_.reset();
        }
        // The previous copy first: a save file alone is still the old game,
        // a previous copy alone would bring the old game back. One that could
        // not be read is moved aside rather than deleted unseen.
        if (!keepPrevious_) {
            std::string target;
            if (!moveAside(previous_, target, why)) {
                error("Could not delete save file " + file_.string() + ": the previous copy " + previous_.string() +
                      " could not be moved aside: " + why);
                return;
            }
            keepPrevious_ = true;
        }
        for (const fs::path& f : {previous_, file_}) {
            if (::unlink(f.c_str()) != 0) {
                const int e = errno;
                if (e == ENOENT || e == ENOTDIR) continue;  // nothing to delete
                error("Could not delete save file " + f.string() + ": " + std::generic_category().message(e));
                return;
            }
        }
        fileIsGood_ = false;
        goodBytes_.clear();
        if (const FileResult s = syncFolder(dir_); !s && s.errorNumber != ENOENT)
            error("Could not delete save file " + file_.string() + ": " + s.error);
    } catch (const std::exception& e) {
        error("Could not delete save file " + file_.string() + ": " + e.what());
    }
}

}  // namespace engine
