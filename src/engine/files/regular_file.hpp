#pragma once
// The one way the game reads a file of the file system, its data and the
// player's files alike: a regular file only, no larger than the caller allows,
// and never a wait (a FIFO in a file's place is refused, not opened for good).
// Every refusal names the file and what is wrong with it.
#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

/// Generous for any file the game ships (its largest, a font, is a few MB).
inline constexpr std::size_t kMaxGameFileBytes = std::size_t{64} << 20;

struct FileRead {
    enum class Status { Ok, Missing, NotAFile, TooLarge, Failed };
    Status status = Status::Ok;
    std::string bytes;           ///< the whole file when Ok (see WhenLarger for TooLarge)
    std::string error;           ///< when not Ok, e.g. "/d/settings.json is a folder, not a file",
                                 ///< "reading /d/settings.json failed: Input/output error"
    const char* shape = nullptr; ///< NotAFile: "a folder", "a FIFO", "a socket" or "a device"
    int errorNumber = 0;         ///< Failed: errno of the step that failed
    [[nodiscard]] bool ok() const noexcept { return status == Status::Ok; }
};

enum class WhenLarger {
    Refuse,           ///< TooLarge with no bytes: nothing of it is read
    KeepOneByteMore,  ///< TooLarge with the first maxBytes + 1 bytes, for a caller that sets such a file aside itself
};

/// Missing only when nothing is there: a name the system says is gone though
/// it is there (a link to nowhere, a hiccup) is Failed, so no caller takes a
/// file it cannot read for one it may write anew.
[[nodiscard]] FileRead readRegularFile(const std::filesystem::path& file, std::size_t maxBytes = kMaxGameFileBytes,
                                       WhenLarger whenLarger = WhenLarger::Refuse);

/// Whether anything is at the path, a file or not, without opening it.
[[nodiscard]] bool somethingAt(const std::filesystem::path& path);
/// Whether a regular file is at the path (through links), without opening it.
[[nodiscard]] bool regularFileAt(const std::filesystem::path& path);

}  // namespace engine
