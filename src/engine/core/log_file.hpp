#pragma once
// A log sink to a file: appends "INFO text" / "ERROR text" lines. Each line
// is one write, so a killed app leaves whole lines. A failed write (disk full,
// the file removed, an I/O error) does not silence it for good: the next line
// reopens the file and says how many lines were lost. A bounded log (the ones
// the game keeps by itself) keeps its newest lines: once it passes its bound
// it is cut to its last half, whole lines only, a first line saying so.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/log.hpp"

namespace engine {

class LogFile {
public:
    /// Without a bound the file keeps every line, across restarts too.
    explicit LogFile(std::filesystem::path path, std::optional<std::uintmax_t> bound = std::nullopt);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    /// Opens (creating) the file for appending; false with `error` if it cannot.
    [[nodiscard]] bool open(std::string& error);
    void write(LogLevel level, const std::string& text);
    [[nodiscard]] long lost() const noexcept { return lost_; }

private:
    bool writeLine(const std::string& line);
    void cutToBound();
    void closeFd();

    std::filesystem::path path_;
    std::optional<std::uintmax_t> bound_;
    int fd_ = -1;
    std::uintmax_t size_ = 0;  // of the open file, as far as this sink wrote it
    long lost_ = 0;            // lines not written since the last good write
    bool partial_ = false;     // the last failed write left part of its line
};

/// Cuts `file` to the whole lines among its last `keep` bytes, a line saying so first; the
/// file is replaced by a rename, so a kill leaves the old one or the new. False when it could
/// not (the file is then as it was); true when it was within `keep` already.
bool keepNewestLines(const std::filesystem::path& file, std::uintmax_t keep);

}  // namespace engine
