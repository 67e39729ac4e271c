#include "engine/store/progress_store.hpp"

#include <cerrno>
#include <chrono>
#include <exception>
#include <system_error>
#include <thread>

#include <unistd.h>

#include "engine/core/log.hpp"
#include "engine/core/printable.hpp"
#include "engine/store/durable_file.hpp"
#include "engine/store/save_format.hpp"

namespace engine {
namespace fs = std::filesystem;

namespace {

// A read that fails (too many open files, an I/O hiccup) says nothing about
// the file: try a few more times before giving up on it for now.
constexpr int kReadAttempts = 4;
constexpr std::chrono::milliseconds kReadPause{25};

ReadResult readRetrying(const fs::path& file) {
    ReadResult read = readWholeFile(file, kMaxSaveBytes);
    for (int i = 1; i < kReadAttempts && read.status == ReadResult::Status::Failed && !read.lasting; ++i) {
        std::this_thread::sleep_for(kReadPause * i);
        read = readWholeFile(file, kMaxSaveBytes);
    }
    return read;
}

ProgressStore::WriteWatch& writeWatch() {
    static ProgressStore::WriteWatch watch;
    return watch;
}

void logDamaged(const fs::path& file, const std::string& problem, std::string_view outcome) {
    Log::error("Save file " + file.string() + " is damaged (" + printable(problem) + "); " + std::string(outcome));
}

}  // namespace

ProgressStore::ProgressStore(fs::path dir)
    : dir_(std::move(dir)), file_(dir_ / "SaveFile"), previous_(dir_ / "SaveFile.previous") {
    try {
        load();
    } catch (const std::exception& e) {
        // Nothing is known about the file: leave it alone rather than risk it.
        Log::error("Could not read save file " + file_.string() + ": " + e.what() + "; playing on without saving over it");
        flags_.clear();
        replaceSnapshot({});
        unreadable_ = true;
    }
}

void ProgressStore::take(SaveContents contents, std::string bytes) {
    flags_ = std::move(contents.flags);
    replaceSnapshot(std::move(contents.snapshot));
    goodBytes_ = std::move(bytes);
}

void ProgressStore::load() {
    // Writes cut off by a kill leave their temp files behind.
    removeFilesStartingWith(dir_, "." + file_.filename().string() + ".tmp-");
    removeFilesStartingWith(dir_, "." + previous_.filename().string() + ".tmp-");

    ReadResult read = readRetrying(file_);
    if (read.status == ReadResult::Status::Missing) {
        // Normally a fresh game. A previous copy alone means the save was set
        // aside and nothing was written since: it is still the player's game.
        std::error_code ec;
        if (!fs::exists(previous_, ec)) return;
        std::string outcome;
        if (loadPrevious(outcome)) Log::error("Save file " + file_.string() + " is missing; " + outcome);
        return;
    }
    if (read.status == ReadResult::Status::Failed) {
        unreadable_ = true;
        std::string outcome;
        std::error_code ec;
        const bool fromPrevious = fs::exists(previous_, ec) && loadPrevious(outcome);
        Log::error("Could not read save file " + file_.string() + " (" + read.error + "); playing on " +
                   (fromPrevious ? "from the previous copy " + previous_.string() + " " : std::string()) +
                   "without saving over it");
        return;
    }
    std::string problem;
    if (auto contents = decodeSave(read.bytes, problem)) {
        take(std::move(*contents), std::move(read.bytes));
        fileIsGood_ = true;
        return;
    }
    damagedInPlace_ = problem;
    std::string target;
    std::string error;
    if (!moveAside(file_, target, error)) {
        std::string outcome;
        std::error_code ec;
        const bool fromPrevious = fs::exists(previous_, ec) && loadPrevious(outcome);
        logDamaged(file_, problem,
                   "could not move it aside (" + error + "); leaving it untouched and " +
                       (fromPrevious ? outcome : std::string("starting fresh")));
        return;
    }
    damagedInPlace_.reset();
    std::string outcome = "starting fresh";
    std::error_code ec;
    if (fs::exists(previous_, ec)) loadPrevious(outcome);
    logDamaged(file_, problem, (target.empty() ? std::string() : "moved aside to " + target + "; ") + outcome);
}

// Loads the previous copy into memory; `outcome` says what came of it for the
// caller's log line. A damaged previous copy is moved aside as well.
bool ProgressStore::loadPrevious(std::string& outcome) {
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
        take(std::move(*contents), std::move(read.bytes));
        outcome = "loaded the previous copy " + previous_.string();
        return true;
    }
    std::string target;
    std::string error;
    if (!moveAside(previous_, target, error)) keepPrevious_ = false;
    outcome = "starting fresh (the previous copy is damaged too: " + printable(problem) +
              (target.empty() ? "" : "; moved aside to " + target) + ")";
    return false;
}

bool ProgressStore::moveAside(const fs::path& file, std::string& target, std::string& error) {
    // First free number: never replaces an earlier damaged file.
    for (unsigned n = 1;; ++n) {
        fs::path to = file;
        to += ".damaged-" + std::to_string(n);
        const FileResult r = renameNoReplace(file, to);
        if (r.errorNumber == EEXIST) continue;
        if (!r && r.errorNumber != ENOENT) {
            error = r.error;
            return false;
        }
        if (r) {
            target = to.string();
            if (const FileResult s = syncFolder(dir_); !s)
                Log::error("Could not sync folder after moving " + file.string() + " aside: " + s.error);
        }
        return true;  // moved, or someone else already removed it
    }
}

bool ProgressStore::ensureFolder(std::string& error) const {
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
        error = "could not create folder " + dir_.string() + ": " + ec.message();
        return false;
    }
    for (const fs::path& p : created) {
        const fs::path parent = p.has_parent_path() ? p.parent_path() : fs::path(".");
        if (const FileResult s = syncFolder(parent); !s) {
            error = s.error;
            return false;
        }
    }
    return true;
}

// The file could not be read at start: try again, and once it reads, go on
// from what it holds together with what was set since.
bool ProgressStore::readAgain() {
    ReadResult read = readRetrying(file_);
    if (read.status == ReadResult::Status::Failed) return false;
    unreadable_ = false;
    if (read.status == ReadResult::Status::Missing) return true;
    std::string problem;
    auto contents = decodeSave(read.bytes, problem);
    if (!contents) {
        damagedInPlace_ = problem;
        std::string target;
        std::string error;
        if (moveAside(file_, target, error)) {
            damagedInPlace_.reset();
            logDamaged(file_, problem, (target.empty() ? std::string() : "moved aside to " + target + "; ") +
                                           "going on with the progress in memory");
        }
        return true;
    }
    for (const auto& [key, value] : contents->flags) flags_.try_emplace(key, value);
    if (!snapshotSaved_) replaceSnapshot(std::move(contents->snapshot));
    goodBytes_ = std::move(read.bytes);
    fileIsGood_ = true;
    Log::info("Save file " + file_.string() + " can be read again; saving resumes");
    return true;
}

void ProgressStore::writeAll() {
    writeFailed_ = true;  // until the write below is on disk
    try {
        if (unreadable_ && !readAgain()) {
            Log::error("Not saving to " + file_.string() + ": it could not be read, and writing could lose what it holds");
            return;
        }
        std::string error;
        if (!ensureFolder(error)) {
            Log::error("Could not write save file " + file_.string() + ": " + error);
            return;
        }
        if (damagedInPlace_) {
            std::string target;
            if (!moveAside(file_, target, error)) {
                Log::error("Could not write save file " + file_.string() +
                           ": the damaged file there could not be moved aside: " + error);
                return;
            }
            if (!target.empty()) logDamaged(file_, *damagedInPlace_, "moved aside to " + target);
            damagedInPlace_.reset();
        }
        // Only a file read as good or written here is ever replaced: one that
        // appeared unread (or seemed missing at start) is read first.
        std::error_code ec;
        if (!fileIsGood_ && fs::exists(fs::symlink_status(file_, ec))) {
            unreadable_ = true;
            if (!readAgain()) {
                Log::error("Not saving to " + file_.string() + ": it could not be read, and writing could lose what it holds");
                return;
            }
        }
        std::string bytes = encodeSave(flags_, encodedSnapshot());
        if (bytes.size() > kMaxSaveBytes) {
            // The next start would take it for damaged: keep the last good save instead.
            Log::error("Not saving to " + file_.string() + ": the progress would take " + std::to_string(bytes.size()) +
                       " bytes, more than a save may hold (" + std::to_string(kMaxSaveBytes) + ")");
            return;
        }
        if (fileIsGood_ && keepPrevious_) {
            if (const FileResult r = linkReplacing(file_, previous_, goodBytes_); !r)
                Log::error("Could not keep the previous save " + previous_.string() + ": " + r.error);
        }
        if (const FileResult r = writeFileDurably(file_, bytes); !r) {
            Log::error("Could not write save file " + file_.string() + ": " + r.error);
            return;
        }
        fileIsGood_ = true;
        writeFailed_ = false;
        goodBytes_ = std::move(bytes);
        if (writeWatch()) writeWatch()(file_, goodBytes_);
    } catch (const std::exception& e) {
        Log::error("Could not write save file " + file_.string() + ": " + e.what());
    }
}

void ProgressStore::watchWrites(WriteWatch watch) { writeWatch() = std::move(watch); }

bool ProgressStore::hasKey(std::string_view key) const { return flags_.find(key) != flags_.end(); }

void ProgressStore::putFlag(std::string_view key) {
    if (const auto it = flags_.find(key); it != flags_.end())
        it->second = true;
    else
        flags_.emplace(std::string(key), true);
}

void ProgressStore::putSnapshot(const std::vector<std::pair<std::string, bool>>& shownByName) {
    std::map<std::string, bool> next;
    for (const auto& [name, shown] : shownByName) next.insert_or_assign(name, shown);
    if (next != snapshot_) replaceSnapshot(std::move(next));
    snapshotSaved_ = true;
}

void ProgressStore::replaceSnapshot(std::map<std::string, bool> snapshot) {
    snapshot_ = std::move(snapshot);
    encodedSnapshot_.reset();
}

const EncodedTable& ProgressStore::encodedSnapshot() {
    if (!encodedSnapshot_) encodedSnapshot_ = std::make_shared<const EncodedTable>(encodeTable(snapshot_));
    return *encodedSnapshot_;
}

void ProgressStore::setFlag(std::string_view key) {
    putFlag(key);
    writeAll();
}

void ProgressStore::setFlags(const std::vector<std::string>& keys) {
    for (const auto& key : keys) putFlag(key);
    writeAll();
}

void ProgressStore::setFlagWithSnapshot(std::string_view key, const std::vector<std::pair<std::string, bool>>& shownByName) {
    putSnapshot(shownByName);
    putFlag(key);
    writeAll();
}

bool ProgressStore::readFlag(std::string_view key, bool fallback) const {
    const auto it = flags_.find(key);
    return it == flags_.end() ? fallback : it->second;
}

void ProgressStore::deleteSaveFile() {
    flags_.clear();
    replaceSnapshot({});
    snapshotSaved_ = false;
    ++deletions_;
    try {
        if (unreadable_) {
            Log::error("Not deleting save file " + file_.string() + ": it could not be read; the new game is not saved");
            return;
        }
        std::string error;
        if (damagedInPlace_) {
            // Even a new game keeps the damaged file, just out of the way.
            std::string target;
            if (!moveAside(file_, target, error)) {
                Log::error("Could not delete save file " + file_.string() +
                           ": the damaged file there could not be moved aside: " + error);
                return;
            }
            damagedInPlace_.reset();
        }
        // The previous copy first: a save file alone is still the old game,
        // a previous copy alone would bring the old game back. One that could
        // not be read is moved aside rather than deleted unseen.
        if (!keepPrevious_) {
            std::string target;
            if (!moveAside(previous_, target, error)) {
                Log::error("Could not delete save file " + file_.string() + ": the previous copy " + previous_.string() +
                           " could not be moved aside: " + error);
                return;
            }
            keepPrevious_ = true;
        }
        for (const fs::path& f : {previous_, file_}) {
            if (::unlink(f.c_str()) != 0) {
                const int e = errno;
                if (e == ENOENT || e == ENOTDIR) continue;  // nothing to delete
                Log::error("Could not delete save file " + f.string() + ": " + std::generic_category().message(e));
                return;
            }
        }
        fileIsGood_ = false;
        goodBytes_.clear();
        if (const FileResult s = syncFolder(dir_); !s && s.errorNumber != ENOENT)
            Log::error("Could not delete save file " + file_.string() + ": " + s.error);
    } catch (const std::exception& e) {
        Log::error("Could not delete save file " + file_.string() + ": " + e.what());
    }
}

void ProgressStore::saveSnapshot(const std::vector<std::pair<std::string, bool>>& shownByName) {
    putSnapshot(shownByName);
    writeAll();
}

const std::map<std::string, bool>& ProgressStore::snapshot() const { return snapshot_; }

const fs::path& ProgressStore::filePath() const { return file_; }

std::vector<std::string> ProgressStore::keys() const {
    std::vector<std::string> out;
    out.reserve(flags_.size());
    for (const auto& [key, value] : flags_) out.push_back(key);
    return out;
}

std::map<std::string, bool> ProgressStore::readFlagsOnDisk(const fs::path& file) {
    try {
        const ReadResult read = readRetrying(file);
        if (read.status == ReadResult::Status::Missing) return {};
        if (read.status == ReadResult::Status::Failed) {
            Log::error("Could not read save file " + file.string() + ": " + read.error);
            return {};
        }
        std::string problem;
        auto contents = decodeSave(read.bytes, problem);
        if (!contents) {
            logDamaged(file, problem, "reading no flags from it");
            return {};
        }
        return {contents->flags.begin(), contents->flags.end()};
    } catch (const std::exception& e) {
        Log::error("Could not read save file " + file.string() + ": " + e.what());
        return {};
    }
}

}  // namespace engine
