#pragma once
// The `--log FILE` sink: appends "INFO text" / "ERROR text" lines. Each line
// is one write, so a killed app leaves whole lines. A failed write (disk full,
// the file removed, an I/O error) does not silence it for good: the next line
// reopens the file and says how many lines were lost.
#include <filesystem>
#include <string>

#include "engine/core/log.hpp"

namespace engine {

class LogFile {
public:
    explicit LogFile(std::filesystem::path path);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    /// Opens (creating) the file for appending; false with `error` if it cannot.
    [[nodiscard]] bool open(std::string& error);
    void write(LogLevel level, const std::string& text);
    [[nodiscard]] long lost() const noexcept { return lost_; }

private:
    bool writeLine(const std::string& line);
    void closeFd();

    std::filesystem::path path_;
    int fd_ = -1;
    long lost_ = 0;         // lines not written since the last good write
    bool partial_ = false;  // the last failed write left part of its line
};

}  // namespace engine
