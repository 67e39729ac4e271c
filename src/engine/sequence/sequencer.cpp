#include "engine/sequence/sequencer.hpp"

#include <algorithm>

namespace engine {

namespace {
// Waits are measured in double game time built from float frame deltas; a
// hair of tolerance keeps "1 s at 60 fps" from slipping one frame late.
constexpr double kTolerance = 1e-6;
}

void Sequencer::start(Task task) {
    if (!task.valid()) return;
    task.promise().clock = &clock_;
    step(task);
    if (!task.done()) tasks_.push_back(std::move(task));
}

void Sequencer::step(Task& task) {
    task.resume();
    if (task.done() && task.promise().error) std::rethrow_exception(task.promise().error);
}

void Sequencer::resumeDue() {
    // Sequences started while resuming land at the back and wait for their own time.
    const size_t count = tasks_.size();
    for (size_t i = 0; i < count; ++i) {
        Task& task = tasks_[i];
        if (task.done()) continue;
        if (clock_.time() + kTolerance >= task.promise().resumeAt) step(tasks_[i]);
    }
    std::erase_if(tasks_, [](const Task& t) { return t.done(); });
}

}  // namespace engine
