#include "engine/store/progress_store.hpp"

#include <cerrno>
#include <exception>
#include <system_error>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "engine/core/log.hpp"
#include "engine/store/durable_file.hpp"

namespace engine {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int kFormat = 1;

struct Contents {
    std::map<std::string, bool, std::less<>> flags;
    std::map<std::string, bool> snapshot;
};

// Reasons go into log lines; keep stray bytes from a damaged file out of them.
std::string printable(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u > 0x7e) c = '?';
    }
    return out;
}

template <class Map>
bool readBoolTable(const json& doc, const char* member, const char* what, Map& out, std::string& problem) {
    const auto it = doc.find(member);
    if (it == doc.end()) {
        problem = std::string("\"") + member + "\" is missing";
        return false;
    }
    if (!it->is_object()) {
        problem = std::string("\"") + member + "\" is " + it->type_name() + ", expected an object";
        return false;
    }
    for (auto entry = it->begin(); entry != it->end(); ++entry) {
        const json& value = entry.value();
        if (!value.is_boolean()) {
            problem = std::string(what) + " \"" + entry.key() + "\" is " + value.type_name() + ", expected a boolean";
            return false;
        }
        out.insert_or_assign(entry.key(), value.get<bool>());
    }
    return true;
}

std::optional<Contents> parseSaveFile(std::string_view bytes, std::string& problem) {
    if (bytes.empty()) {
        problem = "file is empty";
        return std::nullopt;
    }
    json doc;
    try {
        doc = json::parse(bytes);
    } catch (const json::parse_error& e) {
        // Drop the library's "[json.exception.parse_error.101] " tag.
        std::string_view what = e.what();
        if (const auto end = what.find("] "); what.starts_with('[') && end != std::string_view::npos)
            what.remove_prefix(end + 2);
        problem = "not JSON: " + std::string(what);
        return std::nullopt;
    }
    if (!doc.is_object()) {
        problem = std::string("top level is ") + doc.type_name() + ", expected an object";
        return std::nullopt;
    }
    for (const auto& [key, value] : doc.items()) {
        if (key != "format" && key != "flags" && key != "snapshot") {
            problem = "unexpected member \"" + key + "\"";
            return std::nullopt;
        }
    }
    const auto format = doc.find("format");
    if (format == doc.end()) {
        problem = "\"format\" is missing";
        return std::nullopt;
    }
    if (!format->is_number_integer() || format->get<long long>() != kFormat) {
        problem = "\"format\" is " + format->dump() + ", expected " + std::to_string(kFormat);
        return std::nullopt;
    }
    Contents out;
    if (!readBoolTable(doc, "flags", "flag", out.flags, problem)) return std::nullopt;
    if (!readBoolTable(doc, "snapshot", "snapshot entry", out.snapshot, problem)) return std::nullopt;
    return out;
}

// Length of the well-formed UTF-8 sequence at the start of s, 0 if none.
std::size_t utf8SequenceLength(std::string_view s) {
    auto at = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    auto cont = [&](std::size_t i, unsigned char lo = 0x80, unsigned char hi = 0xbf) {
        return i < s.size() && at(i) >= lo && at(i) <= hi;
    };
    const unsigned char b = at(0);
    if (b < 0x80) return 1;
    if (b >= 0xc2 && b <= 0xdf) return cont(1) ? 2 : 0;
    if (b == 0xe0) return cont(1, 0xa0) && cont(2) ? 3 : 0;  // no overlong forms
    if (b == 0xed) return cont(1, 0x80, 0x9f) && cont(2) ? 3 : 0;  // no surrogates
    if (b >= 0xe1 && b <= 0xef) return cont(1) && cont(2) ? 3 : 0;
    if (b == 0xf0) return cont(1, 0x90) && cont(2) && cont(3) ? 4 : 0;
    if (b >= 0xf1 && b <= 0xf3) return cont(1) && cont(2) && cont(3) ? 4 : 0;
    if (b == 0xf4) return cont(1, 0x80, 0x8f) && cont(2) && cont(3) ? 4 : 0;  // up to U+10FFFF
    return 0;
}

// Written by hand: this runs on every flag write, and the library's
// serialiser costs more than the disk sync for a late-game file. A key that
// is not UTF-8 gets U+FFFD for its bad bytes rather than a file that will not
// parse back.
void appendJsonString(std::string& out, std::string_view s) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    while (!s.empty()) {
        const auto c = static_cast<unsigned char>(s.front());
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (const std::size_t n = utf8SequenceLength(s); n > 0) {
            out.append(s.substr(0, n));
            s.remove_prefix(n);
            continue;
        } else {
            out += "\\ufffd";
        }
        s.remove_prefix(1);
    }
    out += '"';
}

template <class Map>
void appendBoolTable(std::string& out, const Map& table) {
    out += '{';
    bool first = true;
    for (const auto& [key, value] : table) {
        if (!first) out += ',';
        first = false;
        appendJsonString(out, key);
        out += value ? ":true" : ":false";
    }
    out += '}';
}

void logDamaged(const fs::path& file, const std::string& problem, std::string_view outcome) {
    Log::error("Save file " + file.string() + " is damaged (" + printable(problem) + "); " + std::string(outcome));
}

}  // namespace

ProgressStore::ProgressStore(fs::path dir) : dir_(std::move(dir)), file_(dir_ / "SaveFile") {
    try {
        load();
    } catch (const std::exception& e) {
        Log::error("Could not read save file " + file_.string() + ": " + e.what() + "; starting fresh");
        flags_.clear();
        snapshot_.clear();
    }
}

void ProgressStore::load() {
    ReadResult read = readWholeFile(file_);
    if (read.status == ReadResult::Status::Missing) return;

    std::string problem;
    if (read.status == ReadResult::Status::Failed) {
        // Unreadable is treated like damaged: overwriting it could lose
        // progress that is still there.
        problem = read.error;
    } else if (auto contents = parseSaveFile(read.bytes, problem)) {
        flags_ = std::move(contents->flags);
        snapshot_ = std::move(contents->snapshot);
        return;
    }

    damagedInPlace_ = problem;
    std::string moveError;
    if (moveDamagedAside(moveError)) return;  // logged there
    logDamaged(file_, problem,
               "could not move it aside (" + moveError + "); starting fresh and leaving it untouched");
}

bool ProgressStore::moveDamagedAside(std::string& error) {
    // First free number: never replaces an earlier damaged file.
    for (unsigned n = 1;; ++n) {
        fs::path target = file_;
        target += ".damaged-" + std::to_string(n);
        const FileResult r = renameNoReplace(file_, target);
        if (r.errorNumber == EEXIST) continue;
        if (!r && r.errorNumber != ENOENT) {
            error = r.error;
            return false;
        }
        if (r) {
            logDamaged(file_, *damagedInPlace_, "moved aside to " + target.string() + "; starting fresh");
            if (const FileResult s = syncFolder(dir_); !s)
                Log::error("Could not sync folder after moving " + file_.string() + " aside: " + s.error);
        }
        damagedInPlace_.reset();  // moved, or someone else already removed it
        return true;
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

std::string ProgressStore::serialize() const {
    std::string out;
    out.reserve(64 + 24 * (flags_.size() + snapshot_.size()));
    out += "{\"format\":";
    out += std::to_string(kFormat);
    out += ",\"flags\":";
    appendBoolTable(out, flags_);
    out += ",\"snapshot\":";
    appendBoolTable(out, snapshot_);
    out += "}\n";
    return out;
}

void ProgressStore::writeAll() {
    try {
        std::string error;
        if (!ensureFolder(error)) {
            Log::error("Could not write save file " + file_.string() + ": " + error);
            return;
        }
        if (damagedInPlace_ && !moveDamagedAside(error)) {
            Log::error("Could not write save file " + file_.string() +
                       ": the damaged file there could not be moved aside: " + error);
            return;
        }
        if (const FileResult r = writeFileDurably(file_, serialize()); !r)
            Log::error("Could not write save file " + file_.string() + ": " + r.error);
    } catch (const std::exception& e) {
        Log::error("Could not write save file " + file_.string() + ": " + e.what());
    }
}

bool ProgressStore::hasKey(std::string_view key) const { return flags_.find(key) != flags_.end(); }

void ProgressStore::setFlag(std::string_view key) {
    if (const auto it = flags_.find(key); it != flags_.end())
        it->second = true;
    else
        flags_.emplace(std::string(key), true);
    writeAll();
}

bool ProgressStore::readFlag(std::string_view key, bool fallback) const {
    const auto it = flags_.find(key);
    return it == flags_.end() ? fallback : it->second;
}

void ProgressStore::deleteSaveFile() {
    flags_.clear();
    snapshot_.clear();
    try {
        if (damagedInPlace_) {
            // Even a new game keeps the damaged file, just out of the way.
            std::string error;
            if (!moveDamagedAside(error))
                Log::error("Could not delete save file " + file_.string() +
                           ": the damaged file there could not be moved aside: " + error);
            return;
        }
        if (::unlink(file_.c_str()) != 0) {
            const int e = errno;
            if (e == ENOENT || e == ENOTDIR) return;  // nothing to delete
            Log::error("Could not delete save file " + file_.string() + ": " + std::generic_category().message(e));
            return;
        }
        if (const FileResult s = syncFolder(dir_); !s)
            Log::error("Could not delete save file " + file_.string() + ": " + s.error);
    } catch (const std::exception& e) {
        Log::error("Could not delete save file " + file_.string() + ": " + e.what());
    }
}

void ProgressStore::saveSnapshot(const std::vector<std::pair<std::string, bool>>& shownByName) {
    std::map<std::string, bool> next;
    for (const auto& [name, shown] : shownByName) next.insert_or_assign(name, shown);
    snapshot_ = std::move(next);
    writeAll();
}

const std::map<std::string, bool>& ProgressStore::snapshot() const { return snapshot_; }

const fs::path& ProgressStore::filePath() const { return file_; }

std::map<std::string, bool> ProgressStore::readFlagsOnDisk(const fs::path& file) {
    try {
        const ReadResult read = readWholeFile(file);
        if (read.status == ReadResult::Status::Missing) return {};
        if (read.status == ReadResult::Status::Failed) {
            Log::error("Could not read save file " + file.string() + ": " + read.error);
            return {};
        }
        std::string problem;
        auto contents = parseSaveFile(read.bytes, problem);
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
