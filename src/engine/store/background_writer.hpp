#pragma once
// Runs the save's writes off the frame thread, one at a time and in the order
// handed over. A step that only brings the file up to date replaces the one of
// its kind still waiting: the newest contents are written, never an older set
// after a newer one. Waiting (and closing) returns once the last write is done.
// Without threads (a browser build without them) each write runs at once.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define WARDROBE_SAVE_THREAD 0
#else
#define WARDROBE_SAVE_THREAD 1
#endif

namespace engine {

class BackgroundWriter {
public:
    using Job = std::function<void()>;
    /// Replaceable: a later replaceable job takes its place while it still waits.
    /// Kept: runs whatever follows (a deletion, say).
    enum class Kind { Replaceable, Kept };

    BackgroundWriter();
    /// Runs what is still waiting, then stops.
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    void hand(Job job, Kind kind);
    /// Returns once every job handed over so far has run.
    void wait();
    /// wait() on every writer of this process: a read of the disk here sees every write handed over.
    static void waitForAll();

private:
    struct Waiting {
        Job job;
        Kind kind;
    };
    void run();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Waiting> waiting_;
    bool busy_ = false;
    bool stopping_ = false;
#if WARDROBE_SAVE_THREAD
    std::thread thread_;  // only the thread that hands jobs over starts it
#endif
};

}  // namespace engine
