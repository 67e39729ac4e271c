/*
 * Runs one worker thread that turns queued jobs into pictures, first in, first out. A job moves
 * from waiting_ through busy_ to made_, where take() collects it; lock_ guards all three, the stop
 * flag and the generation. make_ runs with the lock released, so the frame thread can ask, take or
 * clear meanwhile.
 */
#include "engine/render/picture_loader.hpp"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

bool same(const PictureJob& a, const PictureJob& b) {
    return a.name == b.name && a.width == b.width && a.height == b.height && a.scale == b.scale;
}

}  // namespace

// worker_ is declared last, so the lock, queues and flags exist before run() uses them.
PictureLoader::PictureLoader(Make make) : make_(std::move(make)), worker_([this] { run(); }) {}

PictureLoader::~PictureLoader() {
    {
        std::lock_guard g(lock_);
        stop_ = true;
        waiting_.clear();
    }
    wake_.notify_all();
    // Waits for a making under way to finish; jobs still queued were dropped above.
    worker_.join();
}

void PictureLoader::ask(const PictureJob& job) {
    {
        std::lock_guard g(lock_);
        auto is = [&job](const PictureJob& j) { return same(j, job); };
        if (std::any_of(waiting_.begin(), waiting_.end(), is) || std::any_of(busy_.begin(), busy_.end(), is) ||
            std::any_of(made_.begin(), made_.end(), [&](const PictureMade& m) { return same(m.job, job); }))
            return;
        waiting_.push_back(job);
    }
    wake_.notify_one();
}

std::vector<PictureMade> PictureLoader::take() {
    std::lock_guard g(lock_);
    return std::exchange(made_, {});
}

void PictureLoader::clear() {
    std::lock_guard g(lock_);
    waiting_.clear();
    made_.clear();
    ++generation_;
}

bool PictureLoader::asking(const std::string& name) const {
    std::lock_guard g(lock_);
    auto is = [&name](const PictureJob& j) { return j.name == name; };
    return std::any_of(waiting_.begin(), waiting_.end(), is) || std::any_of(busy_.begin(), busy_.end(), is);
}

bool PictureLoader::idle() const {
    std::lock_guard g(lock_);
    return waiting_.empty() && busy_.empty() && made_.empty();
}

void PictureLoader::run() {
    std::unique_lock g(lock_);
    for (;;) {
        // The condition is checked before sleeping, so a job queued while the worker was busy is
        // not missed.
        wake_.wait(g, [this] { return stop_ || !waiting_.empty(); });
        if (stop_) return;
        const PictureJob job = waiting_.front();
        waiting_.pop_front();
        busy_.push_back(job);
        const std::uint64_t generation = generation_;
        g.unlock();
        PictureMade made = make_(job);
        g.lock();
        busy_.clear();
        if (generation == generation_) made_.push_back(std::move(made));
    }
}

}  // namespace engine
