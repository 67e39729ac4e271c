/*
 * Passes each line to the registered sinks in order of their ids. The sinks live in one map behind
 * sinks(), built on first use so that logging works even during static initialisation. LogCapture
 * is a sink itself, registered for as long as it lives.
 */
#include "engine/core/log.hpp"

#include <map>

namespace engine {
namespace {
struct Sinks {
    std::map<int, Log::Sink> byId;
    int next = 1;
};
Sinks& sinks() {
    static Sinks s;
    return s;
}
}  // namespace

void Log::info(std::string_view text) { write(LogLevel::Info, text); }
void Log::error(std::string_view text) { write(LogLevel::Error, text); }

void Log::write(LogLevel level, std::string_view text) {
    const std::string line(text);
    // Copy first: a sink may add or remove sinks while it runs.
    auto current = sinks().byId;
    for (auto& [id, sink] : current) sink(level, line);
}

int Log::addSink(Sink sink) {
    auto& s = sinks();
    // Ids only grow, so removing an old id twice cannot take out a newer sink.
    const int id = s.next++;
    s.byId.emplace(id, std::move(sink));
    return id;
}

void Log::removeSink(int id) { sinks().byId.erase(id); }

LogCapture::LogCapture()
    : id_(Log::addSink([this](LogLevel level, const std::string& text) { lines_.push_back({level, text}); })) {}

LogCapture::~LogCapture() { Log::removeSink(id_); }

std::vector<std::string> LogCapture::texts() const {
    std::vector<std::string> out;
    out.reserve(lines_.size());
    for (const auto& l : lines_) out.push_back(l.text);
    return out;
}

}  // namespace engine
