#pragma once
// One game at a time per save folder. Two games on one folder would each
// rewrite the whole save from their own memory, the second wiping the first,
// so a game holds an advisory lock on the folder itself while it runs: no
// file in it that could be deleted or replaced under a running game. The
// system drops the lock when the holder ends, however it ends: a kill never
// leaves a stale lock behind. POSIX only.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class SaveFolderLock {
public:
    /// Takes the lock, creating the folder if need be. Nothing when another
    /// game holds it, or when the folder cannot be locked at all (not a
    /// folder, a file system without locks): `why` then says which, naming
    /// the folder. A game never plays on a folder it could not lock.
    [[nodiscard]] static std::optional<SaveFolderLock> take(const std::filesystem::path& dir, std::string& why);

    SaveFolderLock(SaveFolderLock&& other) noexcept;
    SaveFolderLock& operator=(SaveFolderLock&& other) noexcept;
    SaveFolderLock(const SaveFolderLock&) = delete;
    SaveFolderLock& operator=(const SaveFolderLock&) = delete;
    ~SaveFolderLock();  ///< lets go of the lock

private:
    explicit SaveFolderLock(int fd) noexcept : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace engine
