#pragma once
// The one log of the program: info and error lines, fanned out to sinks.
// The app adds a platform sink (SDL_Log) and optionally a file sink; tests add
// a capture sink and read the lines back exactly.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;
    bool operator==(const LogLine&) const = default;
};

class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void info(std::string_view text);
    static void error(std::string_view text);
    static void write(LogLevel level, std::string_view text);

    /// Registers a sink; the returned id removes it again.
    static int addSink(Sink sink);
    static void removeSink(int id);
};

/// Collects every line written while it is alive (tests).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    [[nodiscard]] const std::vector<LogLine>& lines() const noexcept { return lines_; }
    /// Just the texts, in order.
    [[nodiscard]] std::vector<std::string> texts() const;
    void clear() noexcept { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
    int id_;
};

}  // namespace engine
