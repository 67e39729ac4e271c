#pragma once
// Whole-file writes that survive a crash or power cut: readers see either the
// old bytes or the new ones, never a mix, and the new ones are on disk once
// the call returns. POSIX only.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// Outcome of a file operation. On failure `error` says which step failed and
/// why, e.g. "fsync of /x/.SaveFile.tmp-a1B2c3 failed: Input/output error".
struct FileResult {
    bool ok = true;
    int errorNumber = 0;  ///< errno of the failing step, 0 on success
    std::string error;

    explicit operator bool() const noexcept { return ok; }
    static FileResult failure(int errorNumber, std::string error);
};

/// Writes `bytes` to a unique temp file next to `path`, syncs it, renames it
/// over `path` and syncs the folder. The folder must exist. On failure the
/// target is untouched (or, if only the last folder sync failed, already
/// replaced) and no temp file is left behind.
[[nodiscard]] FileResult writeFileDurably(const std::filesystem::path& path, std::string_view bytes);

/// Flushes a folder's entries (new, renamed or removed files) to disk.
[[nodiscard]] FileResult syncFolder(const std::filesystem::path& dir);

/// Renames `from` to `to` only if `to` does not exist; otherwise fails with
/// errorNumber EEXIST and touches nothing.
[[nodiscard]] FileResult renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

/// Gives the file at `from` a second name `to` (replacing what `to` named)
/// without copying: a hard link made under a temp name, then renamed. Where
/// the file system has no hard links, copies `fallbackBytes` durably instead.
/// The folder is not synced: the next durable write in it does that. A missing
/// `from` is not an error: there is nothing to keep.
[[nodiscard]] FileResult linkReplacing(const std::filesystem::path& from, const std::filesystem::path& to,
                                       std::string_view fallbackBytes);

/// Removes files in `dir` whose names start with `prefix` (temp files of
/// writes that were cut off). Returns how many went; failures are ignored.
int removeFilesStartingWith(const std::filesystem::path& dir, std::string_view prefix);

struct ReadResult {
    enum class Status { Ok, Missing, Failed };
    Status status = Status::Ok;
    std::string bytes;     ///< the whole file when status is Ok (at most maxBytes + 1 of it)
    std::string error;     ///< why, when status is Failed
    bool lasting = false;  ///< Failed because it is not a regular file: trying again at once will not help
};

/// Reads a whole file. Missing means no such file (or a folder on the way is
/// not a folder); Failed is any other error, and anything but a regular file
/// (a folder, FIFO, socket or device), which is never waited on. Stops after
/// maxBytes + 1 bytes: more than maxBytes means the file is longer than wanted.
[[nodiscard]] ReadResult readWholeFile(const std::filesystem::path& path,
                                       std::size_t maxBytes = static_cast<std::size_t>(-1) - 1);

}  // namespace engine
