/*
 * Runs jobs on one thread per writer, fed by a queue that hand() fills and run() empties. mutex_
 * guards the queue and both flags, while changed_ signals in two directions: new work or a stop to
 * run(), a finished job to wait(). A process-wide list under its own mutex lets waitForAll() reach
 * the live writers. Without threads, hand() runs the job itself.
 */
#include "engine/store/background_writer.hpp"

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct Writers {
    std::mutex mutex;
    std::vector<BackgroundWriter*> all;
};

Writers& writers() {
    static Writers w;
    return w;
}

}  // namespace

BackgroundWriter::BackgroundWriter() {
    {
        const std::lock_guard lock(writers().mutex);
        writers().all.push_back(this);
    }
}

BackgroundWriter::~BackgroundWriter() {
    {
        // Off the list first, so waitForAll() cannot reach a writer that is going away.
        const std::lock_guard lock(writers().mutex);
        auto& all = writers().all;
        all.erase(std::remove(all.begin(), all.end(), this), all.end());
    }
#if WARDROBE_SAVE_THREAD
    if (!thread_.joinable()) return;
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
#endif
}

void BackgroundWriter::hand(Job job, Kind kind) {
#if WARDROBE_SAVE_THREAD
    // Started by the first write: a store that is only read (a probe, a check) costs no thread.
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    {
        const std::lock_guard lock(mutex_);
        // Only the back is looked at, so a Kept job is not overtaken: [A, Kept D] plus B gives [A,
        // D, B], while [A] plus B gives [B].
        if (kind == Kind::Replaceable && !waiting_.empty() && waiting_.back().kind == Kind::Replaceable)
            waiting_.back().job = std::move(job);
        else
            waiting_.push_back({std::move(job), kind});
    }
    changed_.notify_all();
#else
    (void)kind;
    job();
#endif
}

void BackgroundWriter::wait() {
#if WARDROBE_SAVE_THREAD
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return waiting_.empty() && !busy_; });
#endif
}

void BackgroundWriter::waitForAll() {
    // The list stays locked during the waits, so a job must not create or destroy a writer.
    const std::lock_guard lock(writers().mutex);
    for (BackgroundWriter* w : writers().all) w->wait();
}

void BackgroundWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        if (waiting_.empty()) return;  // stopping, and nothing is left to write
        Job job = std::move(waiting_.front().job);
        waiting_.pop_front();
        // Set under the lock that popped the job, so wait() cannot see an empty queue and take a
        // running job for done.
        busy_ = true;
        lock.unlock();
        job();
        job = nullptr;  // what it held goes before the next one is looked at
        lock.lock();
        busy_ = false;
        changed_.notify_all();
    }
}

}  // namespace engine
