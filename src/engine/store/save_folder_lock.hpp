#pragma once
// One game at a time per save folder. Two games on one folder would each
// rewrite the whole save from their own memory, the second wiping the first,
// so a game holds an advisory lock on "SaveFile.lock" in the folder while it
// runs. The system drops the lock when the holder ends, however it ends: a
// kill never leaves a stale lock behind. POSIX only.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class SaveFolderLock {
public:
    /// Takes the lock, creating the folder if need be. Nothing when another
    /// game holds it; `why` then says so, naming the folder. Where no lock can
    /// be had at all (a read-only folder, a file system without locks) the
    /// game may still play: a lock that holds nothing, with `why` saying why.
    [[nodiscard]] static std::optional<SaveFolderLock> take(const std::filesystem::path& dir, std::string& why);

    SaveFolderLock(SaveFolderLock&& other) noexcept;
    SaveFolderLock& operator=(SaveFolderLock&& other) noexcept;
    SaveFolderLock(const SaveFolderLock&) = delete;
    SaveFolderLock& operator=(const SaveFolderLock&) = delete;
    ~SaveFolderLock();  ///< lets go of the lock

    [[nodiscard]] bool held() const noexcept { return fd_ >= 0; }

    static constexpr const char* kFileName = "SaveFile.lock";

private:
    explicit SaveFolderLock(int fd) noexcept : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace engine
