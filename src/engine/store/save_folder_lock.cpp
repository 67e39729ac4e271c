/*
 * Takes an exclusive flock on a file in the save folder and ties it to the life of one object that
 * owns the descriptor. A caller of take has to tell apart an empty optional, which means the lock
 * is in use elsewhere, and an object for which held() is false.
 */
#include "engine/store/save_folder_lock.hpp"

#include <cerrno>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace fs = std::filesystem;

std::optional<SaveFolderLock> SaveFolderLock::take(const fs::path& dir, std::string& why) {
    why.clear();
    std::error_code ec;
    // The error is not looked at: if the folder is still missing, the open below fails and reports
    // it.
    fs::create_directories(dir, ec);
    const fs::path file = dir / kFileName;
    // flock, not fcntl locks: those are per process, so a second game in one
    // process would get one too, and closing any descriptor of the file drops them.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW, 0644);
    if (fd < 0) {
        const int e = errno;
        why = "cannot lock the save folder " + dir.string() + ": opening " + file.string() + " failed: " +
              std::generic_category().message(e);
        return SaveFolderLock(-1);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        why = "cannot lock the save folder " + dir.string() + ": " + file.string() + " is not a regular file";
        return SaveFolderLock(-1);
    }
    int rc;
    // LOCK_NB returns at once instead of waiting for the holder; only a call interrupted by a
    // signal is repeated.
    do rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // Kept before close, which may change errno.
        const int e = errno;
        ::close(fd);
        if (e == EWOULDBLOCK) {
            why = "another game is already running on the save folder " + dir.string() + " (it holds " + file.string() +
                  "); only one game at a time may use a save folder";
            return std::nullopt;
        }
        why = "cannot lock the save folder " + dir.string() + ": locking " + file.string() + " failed: " +
              std::generic_category().message(e);
        return SaveFolderLock(-1);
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
