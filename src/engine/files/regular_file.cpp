/*
 * Reads a whole regular file under a size bound and reports failures as a status with a message
 * instead of throwing. The file is opened first and examined through its descriptor, then read in
 * blocks until it ends or passes the bound. The small builders at the top shape each kind of
 * refusal, and two path checks at the end answer what exists without opening it.
 */
#include "engine/files/regular_file.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/files/owned_fd.hpp"

namespace engine {

namespace {

std::string describeErrno(int e) { return std::generic_category().message(e); }

const char* fileShape(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "something else";
}

FileRead refusal(FileRead::Status status, std::string error) {
    FileRead out;
    out.status = status;
    out.error = std::move(error);
    return out;
}

FileRead stepFailure(const std::filesystem::path& file, const char* step, int e) {
    FileRead out = refusal(FileRead::Status::Failed, std::string(step) + " " + file.string() + " failed: " + describeErrno(e));
    out.errorNumber = e;
    return out;
}

FileRead notAFileRefusal(const std::filesystem::path& file, mode_t mode) {
    FileRead out = refusal(FileRead::Status::NotAFile, S_ISDIR(mode) ? file.string() + " is a folder, not a file"
                                                                      : file.string() + " is not a regular file (it is " +
                                                                            fileShape(mode) + ")");
    out.shape = fileShape(mode);
    return out;
}

}  // namespace

FileRead readRegularFile(const std::filesystem::path& file, std::size_t maxBytes, WhenLarger whenLarger) {
    const std::string tooLarge = file.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
    // Without O_NONBLOCK a FIFO in its place would hold the open until a writer came, for good.
    const OwnedFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) {
        // Saved at once, because the lstat and stat calls below may overwrite errno.
        const int e = errno;
        struct stat st {};
        // lstat looks at a link itself, so a link to a missing target counts as there. It is then
        // reported as a failed open, not as Missing.
        const bool there = ::lstat(file.c_str(), &st) == 0;
        if ((e == ENOENT || e == ENOTDIR) && !there) return refusal(FileRead::Status::Missing, file.string() + " does not exist");
        struct stat target {};
        // Opening a socket fails with ENXIO, so its kind has to come from the path. Folders and
        // FIFOs do open here and are caught by the descriptor check below.
        if (e == ENXIO && ::stat(file.c_str(), &target) == 0 && !S_ISREG(target.st_mode)) return notAFileRefusal(file, target.st_mode);  // a socket
        FileRead out = stepFailure(file, "opening", e);
        if (there && (e == ENOENT || e == ENOTDIR)) out.error += ", though it is there";
        return out;
    }
    struct stat st {};
    // Examines the opened descriptor, so the answer holds for the very file being read even if the
    // path is replaced meanwhile.
    if (::fstat(fd.get(), &st) != 0) return stepFailure(file, "examining", errno);
    if (!S_ISREG(st.st_mode)) return notAFileRefusal(file, st.st_mode);
    FileRead out;
    if (st.st_size > 0 && static_cast<std::uintmax_t>(st.st_size) > maxBytes && whenLarger == WhenLarger::Refuse)
        return refusal(FileRead::Status::TooLarge, tooLarge);
    if (st.st_size > 0) out.bytes.reserve(std::min(static_cast<std::size_t>(st.st_size), maxBytes) + 1);
    char buf[16384];
    // One byte past the bound tells a file that grew since fstat, or is larger than its size says.
    while (out.bytes.size() <= maxBytes) {
        // With a bound of 10, the first read asks for 11 bytes. A 10-byte file then gets one more
        // read of 1 byte, which returns 0 and ends the loop; a 12-byte file stops at 11 and counts
        // as too large.
        const std::size_t want = std::min(sizeof buf, maxBytes - out.bytes.size() + 1);
        const ssize_t n = ::read(fd.get(), buf, want);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            return stepFailure(file, "reading", errno);  // it is there, so never Missing
        }
        out.bytes.append(buf, static_cast<std::size_t>(n));
    }
    if (out.bytes.size() > maxBytes) {
        out.status = FileRead::Status::TooLarge;
        out.error = tooLarge;
        // Unless larger files are refused, the caller keeps the bytes read, one more than
        // maxBytes, along with the TooLarge status.
        if (whenLarger == WhenLarger::Refuse) out.bytes.clear();
    }
    return out;
}

// True for a dangling link too, since the link is not followed.
bool somethingAt(const std::filesystem::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Follows links: a link to a regular file counts, a dangling one does not.
bool regularFileAt(const std::filesystem::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace engine
