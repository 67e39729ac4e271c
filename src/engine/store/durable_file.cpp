#include "engine/store/durable_file.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/files/owned_fd.hpp"
#include "engine/files/regular_file.hpp"

namespace engine {
namespace fs = std::filesystem;

FileResult FileResult::failure(int errorNumber, std::string error) {
    return FileResult{false, errorNumber, std::move(error)};
}

namespace {

std::string errnoText(int e) { return std::generic_category().message(e); }

FileResult stepFailed(std::string_view step, const fs::path& subject, int e) {
    std::string text(step);
    text += ' ';
    text += subject.string();
    text += " failed: ";
    text += errnoText(e);
    return FileResult::failure(e, std::move(text));
}

fs::path folderOf(const fs::path& path) {
    fs::path dir = path.parent_path();
    return dir.empty() ? fs::path(".") : dir;
}

bool writeAll(int fd, std::string_view bytes, int& err) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

int fsyncRetrying(int fd) {
    int rc;
    do rc = ::fsync(fd);
    while (rc != 0 && errno == EINTR);
    return rc;
}

}  // namespace

FileResult syncFolder(const fs::path& dir) {
    const OwnedFd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) return stepFailed("opening folder", dir, errno);
    if (fsyncRetrying(fd.get()) != 0) return stepFailed("fsync of folder", dir, errno);
    return {};
}

FileResult writeFileDurably(const fs::path& path, std::string_view bytes) {
    const fs::path dir = folderOf(path);
    // Same folder so rename() stays atomic; a dot name keeps it out of the way.
    std::string tmpl = (dir / ("." + path.filename().string() + ".tmp-XXXXXX")).string();
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');

    OwnedFd fd(::mkostemp(name.data(), O_CLOEXEC));
    if (fd.get() < 0) return stepFailed("creating temp file", tmpl, errno);
    const fs::path tmp(name.data());

    auto abandon = [&](FileResult r) {
        ::unlink(tmp.c_str());
        return r;
    };

    int err = 0;
    if (!writeAll(fd.get(), bytes, err)) return abandon(stepFailed("writing", tmp, err));
    if (fsyncRetrying(fd.get()) != 0) return abandon(stepFailed("fsync of", tmp, errno));
    if (::close(fd.release()) != 0) return abandon(stepFailed("closing", tmp, errno));
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        const int e = errno;
        return abandon(FileResult::failure(
            e, "renaming " + tmp.string() + " to " + path.string() + " failed: " + errnoText(e)));
    }
    return syncFolder(dir);
}

FileResult renameNoReplace(const fs::path& from, const fs::path& to) {
    auto failed = [&](int e) {
        return FileResult::failure(
            e, "renaming " + from.string() + " to " + to.string() + " failed: " + errnoText(e));
    };
#if (defined(__ANDROID__) && __ANDROID_API__ < 30) || defined(__EMSCRIPTEN__)
    // No renameat2 before Android 11 (the call may even be refused by the app sandbox), nor in a
    // browser: checked rename.
    const int e = ENOSYS;
#else
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
    const int e = errno;
#endif
    if (e != EINVAL && e != ENOSYS) return failed(e);
    // The file system cannot refuse to replace; nothing else writes here, so
    // check first and rename.
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) return failed(EEXIST);
    if (errno != ENOENT) return failed(errno);
    if (::rename(from.c_str(), to.c_str()) != 0) return failed(errno);
    return {};
}

FileResult linkReplacing(const fs::path& from, const fs::path& to, std::string_view fallbackBytes) {
    static std::atomic<unsigned> counter = 0;  // stores write from threads of their own
    const fs::path tmp = folderOf(to) / ("." + from.filename().string() + ".tmp-link-" + std::to_string(::getpid()) + "-" +
                                         std::to_string(++counter));
    if (::link(from.c_str(), tmp.c_str()) != 0) {
        const int e = errno;
        if (e == ENOENT) return {};  // nothing there to keep
        // EACCES: a phone's security policy may refuse hard links where files may be written.
        if (e == EPERM || e == EACCES || e == EXDEV || e == ENOTSUP || e == EMLINK || e == ENOSYS)
            return writeFileDurably(to, fallbackBytes);
        return stepFailed("linking", tmp, e);
    }
    // Already two names of one file (a kill between the two steps of an earlier write): a
    // rename of one link onto another does nothing and says it worked, leaving the temp name.
    struct stat made {};
    struct stat there {};
    if (::lstat(tmp.c_str(), &made) == 0 && ::lstat(to.c_str(), &there) == 0 && made.st_dev == there.st_dev &&
        made.st_ino == there.st_ino) {
        ::unlink(tmp.c_str());
        return {};
    }
    if (::rename(tmp.c_str(), to.c_str()) != 0) {
        const int e = errno;
        ::unlink(tmp.c_str());
        return FileResult::failure(
            e, "renaming " + tmp.string() + " to " + to.string() + " failed: " + errnoText(e));
    }
    return {};
}

int removeFilesStartingWith(const fs::path& dir, std::string_view prefix) {
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with(prefix) && ::unlink(it->path().c_str()) == 0) ++removed;
    }
    return removed;
}

ReadResult readWholeFile(const fs::path& path, std::size_t maxBytes) {
    // A longer file is handed on as it is: the save's reader sets it aside as damaged.
    FileRead read = readRegularFile(path, maxBytes, WhenLarger::KeepOneByteMore);
    ReadResult out;
    switch (read.status) {
        case FileRead::Status::Ok:
        case FileRead::Status::TooLarge:
            out.bytes = std::move(read.bytes);
            break;
        case FileRead::Status::Missing:
            out.status = ReadResult::Status::Missing;
            break;
        case FileRead::Status::NotAFile:
            out.status = ReadResult::Status::Failed;
            out.lasting = true;
            out.error = "opening " + path.string() + " failed: it is " + read.shape + ", not a regular file";
            break;
        case FileRead::Status::Failed:
            out.status = ReadResult::Status::Failed;
            out.error = std::move(read.error);
            break;
    }
    return out;
}

}  // namespace engine
