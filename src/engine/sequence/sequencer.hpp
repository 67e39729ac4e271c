#pragma once
// Runs the timed sequences of one scene. Sequences are resumed in the order
// they were started, in the first frame whose game time has reached their
// wait. Destroying the sequencer (with its scene) destroys every sequence.
#include <deque>

#include "engine/sequence/task.hpp"

namespace engine {

class Sequencer {
public:
    explicit Sequencer(const Clock& clock) : clock_(clock) {}

    /// Runs the task at once up to its first wait, then keeps it.
    void start(Task task);
    /// Resumes every sequence whose wait has passed.
    void resumeDue();
    [[nodiscard]] size_t running() const noexcept { return tasks_.size(); }
    void clear() noexcept { tasks_.clear(); }

private:
    void step(Task& task);

    const Clock& clock_;
    std::deque<Task> tasks_;  // deque: starting a sequence from inside one must not move the others
};

}  // namespace engine
