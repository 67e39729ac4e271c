/*
 * Appends log lines through a raw file descriptor and counts those that fail. write() reports any
 * earlier loss before it adds the new line; both go through writeLine(), which opens the file when
 * it is closed and closes it again on failure.
 */
#include "engine/core/log_file.hpp"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace engine {

LogFile::LogFile(std::filesystem::path path) : path_(std::move(path)) {}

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
    return true;
}

bool LogFile::writeLine(const std::string& line) {
    if (fd_ < 0) {
        std::string ignored;
        if (!open(ignored)) return false;
    }
    const char* p = line.data();
    std::size_t left = line.size();
    // One write may take only part of the line, so the loop goes on from the first byte left. An
    // interrupted call is simply tried again.
    while (left > 0) {
        const ssize_t n = ::write(fd_, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            partial_ = left < line.size();
            closeFd();  // reopened at the next line: the file may have been replaced
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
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
