#include "process_guards.hpp"

#include <csignal>
#include <stdexcept>

engine::SaveFolderLock lockSaveFolder(const std::filesystem::path& dir) {
    std::string why;
    auto lock = engine::SaveFolderLock::take(dir, why);
    if (!lock) throw std::runtime_error(why);
    return std::move(*lock);
}

namespace {
// raise() may be called from a handler; SIGTERM's own handler then does the rest.
extern "C" void onHangup(int) { std::raise(SIGTERM); }
}  // namespace

void endOnHangupAsOnTerminate() {
    struct sigaction term {};
    sigaction(SIGTERM, nullptr, &term);
    if (term.sa_handler == SIG_DFL || term.sa_handler == SIG_IGN) return;  // nothing of ours to run
    struct sigaction hangup {};
    hangup.sa_handler = onHangup;
    sigemptyset(&hangup.sa_mask);
    sigaction(SIGHUP, &hangup, nullptr);
}
