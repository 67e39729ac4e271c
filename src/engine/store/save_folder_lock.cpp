#include "engine/store/save_folder_lock.hpp"

#include <cerrno>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine {
namespace fs = std::filesystem;

std::optional<SaveFolderLock> SaveFolderLock::take(const fs::path& dir, std::string& why) {
    why.clear();
    std::error_code ec;
    fs::create_directories(dir, ec);
    // The folder itself, read-only: a read-only folder still locks, and nothing inside it can be
    // taken away. flock, not fcntl locks: those are per process, so a second game in one process
    // would get one too, and closing any descriptor of the folder (the store syncs it) drops them.
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int e = errno;
        why = "cannot lock the save folder " + dir.string() + ": opening it failed: " + std::generic_category().message(e);
        return std::nullopt;
    }
    int rc;
    do rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int e = errno;
        ::close(fd);
        if (e == EWOULDBLOCK) {
            why = "another game is already running on the save folder " + dir.string() +
                  " (it holds a lock on the folder); only one game at a time may use a save folder";
        } else {
            // Without the lock nothing keeps a second game out, and two games wipe each other's progress.
            why = "cannot lock the save folder " + dir.string() + ": " + std::generic_category().message(e) +
                  "; without the lock a second game could start on it";
        }
        return std::nullopt;
    }
    return SaveFolderLock(fd);
}

// The source is left with -1, so its destructor closes nothing and the lock has one owner.
SaveFolderLock::SaveFolderLock(SaveFolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

SaveFolderLock& SaveFolderLock::operator=(SaveFolderLock&& other) noexcept {
    // Without this check, moving an object onto itself would close its own descriptor and drop the
    // lock.
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

SaveFolderLock::~SaveFolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the only descriptor lets go of the lock
}

}  // namespace engine
