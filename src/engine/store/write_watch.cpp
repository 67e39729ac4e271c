/*
 * Keeps one process-wide callback under a mutex that tellWatch holds during the call, so the
 * callback must not call either function: it would lock the mutex twice.
 */
#include "engine/store/write_watch.hpp"

#include <mutex>
#include <utility>

namespace engine {
namespace {

struct Watch {
    std::mutex mutex;
    WriteWatchFn fn;
};

Watch& watch() {
    static Watch w;
    return w;
}

}  // namespace

void setWriteWatch(WriteWatchFn fn) {
    const std::lock_guard lock(watch().mutex);
    watch().fn = std::move(fn);
}

void tellWatch(const std::filesystem::path& file, std::string_view bytes) {
    const std::lock_guard lock(watch().mutex);
    if (watch().fn) watch().fn(file, bytes);
}

}  // namespace engine
