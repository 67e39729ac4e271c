#include "engine/sequence/sequencer.hpp"

#include <algorithm>

namespace engine {

namespace {
// Waits are measured in double game time built from float frame deltas; a
// hair of tolerance keeps "1 s at 60 fps" from slipping one frame late.
constexpr double kTolerance = 1e-6;
}

void Sequencer::start(Task task, const Behaviour* owner, std::string name) {
    if (!task.valid()) return;
    task.promise().clock = &clock_;
    // Kept before its first step, so it can already be stopped from inside.
    runs_.push_back({std::move(task), owner, std::move(name)});
    step(runs_.back());
}

void Sequencer::stop(const Behaviour* owner, std::string_view name) {
    for (Run& r : runs_) {
        if (r.owner != owner || (!name.empty() && r.name != name) || r.task.done()) continue;
        r.stopped = true;
        if (!r.resuming) r.task = Task{};  // destroys the suspended frame now
    }
}

void Sequencer::step(Run& run) {
    run.resuming = true;
    run.task.resume();
    run.resuming = false;
    if (run.stopped) {
        run.task = Task{};
        return;
    }
    if (run.task.done() && run.task.promise().error) {
        const auto error = run.task.promise().error;
        run.task = Task{};
        std::rethrow_exception(error);
    }
}

void Sequencer::resumeDue() {
    // Sequences started while resuming land at the back and wait for their own time.
    const size_t count = runs_.size();
    for (size_t i = 0; i < count; ++i) {
        Run& run = runs_[i];
        if (!live(run)) continue;
        if (clock_.time() + kTolerance >= run.task.promise().resumeAt) step(run);
    }
    std::erase_if(runs_, [](const Run& r) { return !live(r); });
}

size_t Sequencer::running() const noexcept {
    return static_cast<size_t>(std::count_if(runs_.begin(), runs_.end(), live));
}

size_t Sequencer::running(const Behaviour* owner, std::string_view name) const noexcept {
    return static_cast<size_t>(std::count_if(runs_.begin(), runs_.end(), [&](const Run& r) {
        return live(r) && r.owner == owner && (name.empty() || r.name == name);
    }));
}

}  // namespace engine
