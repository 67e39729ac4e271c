#pragma once
// Where the log lines go: the console gets errors only (every line with
// --verbose); every line goes to --log FILE and, when there is a window, to
// this session's log in the save folder (the session before kept beside it).
// The two in the save folder are bounded, since nobody empties it; --log FILE
// keeps every line.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log_file.hpp"

struct Options;

class SessionLogs {
public:
    /// Each log in the save folder stays about this size, its newest lines kept.
    static constexpr std::uintmax_t kSessionLogBound = 256 * 1024;

    SessionLogs() = default;
    ~SessionLogs();
    SessionLogs(const SessionLogs&) = delete;
    SessionLogs& operator=(const SessionLogs&) = delete;

    /// Opens the log files and installs the sink; false (said on the console) when --log FILE cannot be opened.
    bool open(const Options& opt, const std::filesystem::path& saveDir, const std::string& appName);

private:
    std::vector<std::unique_ptr<engine::LogFile>> files_;
    int sink_ = -1;
};
