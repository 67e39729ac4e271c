#include "engine/store/progress_store.hpp"

#include <exception>

#include "engine/store/save_reads.hpp"
#include "engine/store/write_watch.hpp"

namespace engine {
namespace fs = std::filesystem;

namespace {

const std::shared_ptr<const std::map<std::string, bool>>& noSnapshot() {
    static const auto none = std::make_shared<const std::map<std::string, bool>>();
    return none;
}

void passOn(std::vector<LogLine> lines) {
    for (auto& l : lines) Log::write(l.level, l.text);
}

}  // namespace

ProgressStore::ProgressStore(fs::path dir) : file_(dir / "SaveFile"), snapshot_(noSnapshot()), disk_(dir) {
    // Another store of this process may still be writing this very folder.
    BackgroundWriter::waitForAll();
    try {
        SaveContents loaded = disk_.load();
        flags_ = std::move(loaded.flags);
        replaceSnapshot(std::move(loaded.snapshot));
    } catch (const std::exception& e) {
        // Nothing is known about the file: leave it alone rather than risk it.
        Log::error("Could not read save file " + file_.string() + ": " + e.what() + "; playing on without saving over it");
        flags_.clear();
        replaceSnapshot({});
        disk_.setUnreadable();
    }
    passOn(disk_.takeLog());
}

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
        writer_.hand([this, step] {
            disk_.write(*step);
            report();
        }, kind);
    }
    poll();
}

void ProgressStore::report() {
    std::vector<LogLine> lines = disk_.takeLog();
    std::optional<SaveContents> read = disk_.takeRead();
    if (lines.empty() && !read) return;
    const std::lock_guard lock(reportMutex_);
    for (auto& l : lines) reportedLog_.push_back(std::move(l));
    if (read) reportedRead_ = std::move(read);
    reported_ = true;
}

void ProgressStore::poll() {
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
        for (const auto& [key, value] : read->flags) flags_.try_emplace(key, value);
        if (!snapshotSaved_) replaceSnapshot(std::move(read->snapshot));
    }
    passOn(std::move(lines));
}

void ProgressStore::waitForWrites() {
    writer_.wait();
    poll();
}

void ProgressStore::waitForAllWrites() { BackgroundWriter::waitForAll(); }

void ProgressStore::watchWrites(WriteWatch watch) { setWriteWatch(std::move(watch)); }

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
    if (next != *snapshot_) replaceSnapshot(std::move(next));
    snapshotSaved_ = true;
}

void ProgressStore::replaceSnapshot(std::map<std::string, bool> snapshot) {
    snapshot_ = snapshot.empty() ? noSnapshot() : std::make_shared<const std::map<std::string, bool>>(std::move(snapshot));
}

void ProgressStore::setFlag(std::string_view key) {
    putFlag(key);
    hand(BackgroundWriter::Kind::Replaceable);
}

void ProgressStore::setFlags(const std::vector<std::string>& keys) {
    for (const auto& key : keys) putFlag(key);
    hand(BackgroundWriter::Kind::Replaceable);
}

void ProgressStore::setFlagWithSnapshot(std::string_view key, const std::vector<std::pair<std::string, bool>>& shownByName) {
    putSnapshot(shownByName);
    putFlag(key);
    hand(BackgroundWriter::Kind::Replaceable);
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
    hand(BackgroundWriter::Kind::Kept);
}

void ProgressStore::saveSnapshot(const std::vector<std::pair<std::string, bool>>& shownByName) {
    putSnapshot(shownByName);
    hand(BackgroundWriter::Kind::Replaceable);
}

const std::map<std::string, bool>& ProgressStore::snapshot() const { return *snapshot_; }

const fs::path& ProgressStore::filePath() const { return file_; }

std::vector<std::string> ProgressStore::keys() const {
    std::vector<std::string> out;
    out.reserve(flags_.size());
    for (const auto& [key, value] : flags_) out.push_back(key);
    return out;
}

std::map<std::string, bool> ProgressStore::readFlagsOnDisk(const fs::path& file) {
    BackgroundWriter::waitForAll();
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
