/*
 * Opens a session's log files and passes each log line on to them and to the console. The sink is
 * installed last, once the files are in place, and reaches them through `this`, so the object must
 * live until its destructor removes the sink.
 */
#include "session_logs.hpp"

#include <SDL.h>

#include <iostream>

#include "app_options.hpp"
#include "engine/core/log.hpp"

SessionLogs::~SessionLogs() {
    // Still -1 when open() failed or was never called: there is no sink to remove.
    if (sink_ >= 0) engine::Log::removeSink(sink_);
}

bool SessionLogs::open(const Options& opt, const std::filesystem::path& saveDir, const std::string& appName) {
    if (!opt.logFile.empty()) {
        std::string why;
        if (!files_.emplace_back(std::make_unique<engine::LogFile>(opt.logFile))->open(why)) {
            std::cerr << appName << ": cannot open the log file " << opt.logFile << ": " << why << "\n";
            return false;
        }
    }
    if (!opt.headless) {
        // The last session's log is kept beside this one's, so a crash can still be read after a restart.
        const auto session = saveDir / "wardrobe.log";
        std::error_code ec;
        std::filesystem::create_directories(saveDir, ec);
        const auto previous = saveDir / "wardrobe.previous.log";
        // Must happen before the new log is opened under the same name. On a first run there is
        // nothing to rename, and the error is ignored.
        std::filesystem::rename(session, previous, ec);
        (void)engine::keepNewestLines(previous, kSessionLogBound);  // one from before logs were bounded
        std::string why;
        auto file = std::make_unique<engine::LogFile>(session, kSessionLogBound);
        // Unlike --log, a session log that cannot be opened costs only a message; the game still
        // starts.
        if (file->open(why)) files_.push_back(std::move(file));
        else std::cerr << appName << ": cannot write the log file " << session.string() << ": " << why << "\n";
    }
    const bool verbose = opt.verbose;
    sink_ = engine::Log::addSink([this, verbose](engine::LogLevel level, const std::string& text) {
        for (auto& out : files_) out->write(level, text);
        // The text goes through "%s" so that a percent sign in it is not read as a format.
        if (level == engine::LogLevel::Error) SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s", text.c_str());
        else if (verbose) SDL_Log("%s", text.c_str());
    });
    return true;
}
