/*
 * Keeps flags and a snapshot in memory, answers reads from there, and turns each change into a
 * step for the writer thread. A setter changes the tables, then hand() shares them with a job that
 * gives them to disk_. What the disk logs or reads back returns the other way: report() leaves it
 * under reportMutex_, and poll() picks it up on the calling thread. Handed-over tables are not
 * changed in place, so the tables themselves need no lock.
 */
#include "engine/store/progress_store.hpp"

#include <algorithm>
#include <exception>
#include <iterator>

#include "engine/store/save_reads.hpp"
#include "engine/store/write_watch.hpp"

namespace engine {
namespace fs = std::filesystem;

namespace {

const std::shared_ptr<const SavedShown>& noSnapshot() {
    static const auto none = std::make_shared<const SavedShown>();
    return none;
}

void passOn(std::vector<LogLine> lines) {
    for (auto& l : lines) Log::write(l.level, l.text);
}

}  // namespace

ProgressStore::ProgressStore(fs::path dir)
    : file_(dir / "SaveFile"), flags_(std::make_shared<FlagTable>()), snapshot_(noSnapshot()), disk_(dir) {
    // Another store of this process may still be writing this very folder.
    BackgroundWriter::waitForAll();
    // disk_ is used directly here without a lock: writer_ starts its thread only at the first
    // hand(), so no job of this store can be running yet.
    try {
        SaveContents loaded = disk_.load();
        *flags_ = std::move(loaded.flags);
        replaceSnapshot(loaded.snapshot);
    } catch (const std::exception& e) {
        // Nothing is known about the file: leave it alone rather than risk it.
        Log::error("Could not read save file " + file_.string() + ": " + e.what() + "; playing on without saving over it");
        flags_->clear();
        replaceSnapshot({});
        disk_.setUnreadable();
    }
    passOn(disk_.takeLog());
}

// Waiting here, and not just in the destructor of writer_, lets poll() still pass on what the last
// writes logged.
ProgressStore::~ProgressStore() {
    try {
        waitForWrites();
    } catch (const std::exception&) {
        // A log sink that throws must not end the game at its close.
    }
}

void ProgressStore::hand(BackgroundWriter::Kind kind) {
    if (kind == BackgroundWriter::Kind::Kept) {
        writer_.hand([this] {
            disk_.remove();
            report();
        }, kind);
    } else {
        // The copy is the whole step: what the frame changes next is not in it.
        auto step = std::make_shared<const SaveStep>(SaveStep{flags_, snapshot_, snapshotSaved_});
        // Stays set even after the write is done, so the first flag change after a step costs one
        // copy of the table, and later changes before the next step cost none.
        flagsHandedOver_ = true;
        writer_.hand([this, step] {
            disk_.write(*step);
            report();
        }, kind);
    }
    // Picks up reports of earlier steps; without threads the job has already run by now, so its
    // own report is included.
    poll();
}

void ProgressStore::report() {
    std::vector<LogLine> lines = disk_.takeLog();
    std::optional<SaveContents> read = disk_.takeRead();
    // With nothing to tell, reported_ stays false and the next poll() ends at its atomic exchange
    // without taking the lock.
    if (lines.empty() && !read) return;
    const std::lock_guard lock(reportMutex_);
    for (auto& l : lines) reportedLog_.push_back(std::move(l));
    if (read) reportedRead_ = std::move(read);
    reported_ = true;
}

void ProgressStore::poll() {
    // Cleared before the lists are taken: a report that lands in between sets it again, so at
    // worst the next poll() finds empty lists, and no line is left behind.
    if (!reported_.exchange(false)) return;
    std::vector<LogLine> lines;
    std::optional<SaveContents> read;
    {
        const std::lock_guard lock(reportMutex_);
        lines.swap(reportedLog_);
        read.swap(reportedRead_);
    }
    if (read) {
        // What the file held goes with what was set since; the writer adds it to every write too.
        for (const auto& [key, value] : read->flags)
            if (!flags_->count(key)) flagsToChange().emplace(key, value);
        // A snapshot is replaced whole, not merged, so one saved in this session wins over the one
        // in the file.
        if (!snapshotSaved_) replaceSnapshot(read->snapshot);
    }
    passOn(std::move(lines));
}

void ProgressStore::waitForWrites() {
    writer_.wait();
    poll();
}

void ProgressStore::waitForAllWrites() { BackgroundWriter::waitForAll(); }

// The watch is called from inside a write job, so it must not wait for writes: that job would be
// waiting for its own end.
void ProgressStore::watchWrites(WriteWatch watch) { setWriteWatch(std::move(watch)); }

bool ProgressStore::hasKey(std::string_view key) const { return flags_->find(key) != flags_->end(); }

FlagTable& ProgressStore::flagsToChange() {
    // A step may be reading them on the writer thread: change a copy.
    if (flagsHandedOver_) flags_ = std::make_shared<FlagTable>(*flags_);
    flagsHandedOver_ = false;
    return *flags_;
}

void ProgressStore::putFlag(std::string_view key) {
    const auto it = flags_->find(key);
    if (it != flags_->end() && it->second) return;  // already set: the step hands over the same table
    // A key can be present with the value false, for instance from a loaded file; it is then
    // switched to true in place of a new entry.
    if (it != flags_->end())
        flagsToChange().find(key)->second = true;
    else
        flagsToChange().emplace(std::string(key), true);
}

void ProgressStore::putSnapshot(std::vector<std::pair<std::string, bool>> shownByName) {
    // Sorted and each name once (its last entry), by moving: no name is copied on the frame thread.
    std::stable_sort(shownByName.begin(), shownByName.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Entries before `last` are the ones kept. Input (b, true), (a, false), (b, false) sorts to a,
    // b, b; the third entry finds b just before `last` and overwrites its value, leaving (a,
    // false), (b, false). The stable sort is what keeps equal names in the order given, so the
    // later one wins.
    auto last = shownByName.begin();
    for (auto it = shownByName.begin(); it != shownByName.end(); ++it) {
        if (last != shownByName.begin() && std::prev(last)->first == it->first)
            std::prev(last)->second = it->second;
        else
        {
            // Until the first duplicate both point at the same entry, which must not be moved onto
            // itself.
            if (last != it) *last = std::move(*it);
            ++last;
        }
    }
    shownByName.erase(last, shownByName.end());
    // An unchanged snapshot keeps its old pointer. SaveDisk and snapshot() compare pointers, so
    // neither has to build its own form of the table again.
    if (shownByName != *snapshot_) snapshot_ = shownByName.empty() ? noSnapshot() : std::make_shared<const SavedShown>(std::move(shownByName));
    // Set even for an empty or unchanged snapshot: from now on a snapshot read back from the file
    // no longer replaces this one.
    snapshotSaved_ = true;
}

void ProgressStore::replaceSnapshot(const std::map<std::string, bool>& snapshot) {
    // A map iterates in key order with unique keys, which gives the sorted table savedShown()
    // searches.
    snapshot_ = snapshot.empty() ? noSnapshot() : std::make_shared<const SavedShown>(snapshot.begin(), snapshot.end());
}

void ProgressStore::setFlag(std::string_view key) {
    putFlag(key);
    hand(BackgroundWriter::Kind::Replaceable);
}

void ProgressStore::setFlags(const std::vector<std::string>& keys) {
    // The whole batch copies the table at most once: the first change clears flagsHandedOver_, and
    // the rest go into the copy.
    for (const auto& key : keys) putFlag(key);
    hand(BackgroundWriter::Kind::Replaceable);
}

void ProgressStore::setFlagWithSnapshot(std::string_view key, std::vector<std::pair<std::string, bool>> shownByName) {
    putSnapshot(std::move(shownByName));
    putFlag(key);
    hand(BackgroundWriter::Kind::Replaceable);
}

bool ProgressStore::readFlag(std::string_view key, bool fallback) const {
    const auto it = flags_->find(key);
    return it == flags_->end() ? fallback : it->second;
}

void ProgressStore::deleteSaveFile() {
    // A fresh table, not clear(): a step still waiting may hold the old one. That step runs before
    // the deletion, and steps set afterwards queue behind it.
    flags_ = std::make_shared<FlagTable>();
    flagsHandedOver_ = false;
    replaceSnapshot({});
    snapshotSaved_ = false;
    ++deletions_;
    hand(BackgroundWriter::Kind::Kept);
}

void ProgressStore::saveSnapshot(std::vector<std::pair<std::string, bool>> shownByName) {
    putSnapshot(std::move(shownByName));
    hand(BackgroundWriter::Kind::Replaceable);
}

const std::map<std::string, bool>& ProgressStore::snapshot() const {
    // Rebuilt only when the pointer differs. The returned reference is to one member map, so its
    // contents change at the first call after a new snapshot.
    if (mapMadeFrom_ != snapshot_) {
        snapshotMap_ = std::map<std::string, bool>(snapshot_->begin(), snapshot_->end());
        // Holding the pointer keeps that table alive, so a new one cannot get the same address and
        // pass for it.
        mapMadeFrom_ = snapshot_;
    }
    return snapshotMap_;
}

std::optional<bool> ProgressStore::savedShown(std::string_view name) const {
    // Gives the first name not less than the one asked for, which may be a different name or the
    // end; hence both checks below.
    const auto it = std::lower_bound(snapshot_->begin(), snapshot_->end(), name, [](const auto& e, std::string_view n) { return e.first < n; });
    if (it == snapshot_->end() || it->first != name) return std::nullopt;
    return it->second;
}

const fs::path& ProgressStore::filePath() const { return file_; }

std::vector<std::string> ProgressStore::keys() const {
    std::vector<std::string> out;
    out.reserve(flags_->size());
    for (const auto& [key, value] : *flags_) out.push_back(key);
    return out;
}

std::map<std::string, bool> ProgressStore::readFlagsOnDisk(const fs::path& file) {
    BackgroundWriter::waitForAll();
    try {
        // Goes past SaveDisk, so the previous copy is not tried when this file is missing or
        // damaged.
        const ReadResult read = readRetrying(file);
        if (read.status == ReadResult::Status::Missing) return {};
        if (read.status == ReadResult::Status::Failed) {
            Log::error("Could not read save file " + file.string() + ": " + read.error);
            return {};
        }
        std::string problem;
        auto contents = decodeSave(read.bytes, problem);
        if (!contents) {
            Log::error(damagedText(file, problem, "reading no flags from it"));
            return {};
        }
        return {contents->flags.begin(), contents->flags.end()};
    } catch (const std::exception& e) {
        Log::error("Could not read save file " + file.string() + ": " + e.what());
        return {};
    }
}

}  // namespace engine
