#include "engine/core/log_file.hpp"

#include <cerrno>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/files/owned_fd.hpp"

namespace engine {
namespace fs = std::filesystem;

namespace {

bool writeAll(int fd, const char* p, std::size_t left) {
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

const std::string kDroppedNote = "INFO earlier lines of this log were dropped to keep it small\n";

// The newest whole lines within `keep` bytes of the file open as `fd`, `size` bytes long.
std::optional<std::string> newestLines(int fd, std::uintmax_t size, std::uintmax_t keep) {
    const std::uintmax_t from = size - keep;
    std::string tail(static_cast<std::size_t>(keep), '\0');
    std::size_t got = 0;
    while (got < tail.size()) {
        const ssize_t n = ::pread(fd, tail.data() + got, tail.size() - got, static_cast<off_t>(from + got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    tail.resize(got);
    // The first line is cut unless a line ended just before it.
    char before = '\n';
    if (from > 0 && ::pread(fd, &before, 1, static_cast<off_t>(from - 1)) != 1) return std::nullopt;
    if (before != '\n') {
        const auto nl = tail.find('\n');
        tail.erase(0, nl == std::string::npos ? tail.size() : nl + 1);
    }
    return tail;
}

}  // namespace

bool keepNewestLines(const fs::path& file, std::uintmax_t keep) {
    std::optional<std::string> tail;
    {
        const OwnedFd in(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
        struct stat st {};
        if (in.get() < 0 || ::fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
        const auto size = static_cast<std::uintmax_t>(st.st_size);
        if (size <= keep) return true;
        tail = newestLines(in.get(), size, keep);
    }
    if (!tail) return false;
    // Ends in .log like the file itself: what watches the save folder for saves passes it by too.
    const fs::path temp = file.parent_path() / ("." + file.stem().string() + ".cut" + file.extension().string());
    OwnedFd out(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644));
    if (out.get() < 0) return false;
    const bool written = writeAll(out.get(), kDroppedNote.data(), kDroppedNote.size()) && writeAll(out.get(), tail->data(), tail->size());
    if (::close(out.release()) != 0 || !written || ::rename(temp.c_str(), file.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

LogFile::LogFile(fs::path path, std::optional<std::uintmax_t> bound) : path_(std::move(path)), bound_(bound) {}

LogFile::~LogFile() { closeFd(); }

void LogFile::closeFd() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool LogFile::open(std::string& error) {
    closeFd();
    fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        error = std::generic_category().message(errno);
        return false;
    }
    struct stat st {};
    size_ = ::fstat(fd_, &st) == 0 ? static_cast<std::uintmax_t>(st.st_size) : 0;
    return true;
}

bool LogFile::writeLine(const std::string& line) {
    if (fd_ < 0) {
        std::string ignored;
        if (!open(ignored)) return false;
    }
    const char* p = line.data();
    std::size_t left = line.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            partial_ = left < line.size();
            closeFd();  // reopened at the next line: the file may have been replaced
            return false;
        }
        p += n;
        size_ += static_cast<std::uintmax_t>(n);
        left -= static_cast<std::size_t>(n);
    }
    if (bound_ && size_ > *bound_) cutToBound();
    return true;
}

void LogFile::cutToBound() {
    // To half the bound, so the cut's copy comes once per half a bound written.
    const std::uintmax_t keep = *bound_ / 2;
    std::string ignored;
    if (keepNewestLines(path_, keep) && open(ignored)) return;
    // Could not copy the newest lines (a full disk, most likely): losing them beats growing without end.
    if (fd_ < 0 && !open(ignored)) return;
    if (::ftruncate(fd_, 0) != 0) return;
    size_ = 0;
    if (writeAll(fd_, kDroppedNote.data(), kDroppedNote.size())) size_ = kDroppedNote.size();
}

void LogFile::write(LogLevel level, const std::string& text) {
    if (lost_ > 0) {
        // After a partial line the note begins with a newline, so it does not run on from the
        // fragment.
        const std::string note = std::string(partial_ ? "\n" : "") + "INFO " + std::to_string(lost_) + " log line(s) before this one could not be written\n";
        if (!writeLine(note)) {
            // The new line is lost along with the note: a count of 2 becomes 3.
            ++lost_;
            return;
        }
        lost_ = 0;
        partial_ = false;
    }
    if (!writeLine((level == LogLevel::Error ? "ERROR " : "INFO ") + text + "\n")) {
        ++lost_;
    }
}

}  // namespace engine
