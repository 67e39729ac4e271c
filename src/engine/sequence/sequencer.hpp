#pragma once
// Runs the timed sequences of one scene. Sequences are resumed in the order
// they were started, in the first frame whose game time has reached their
// wait. Each belongs to the behaviour that started it, which may stop its
// own; destroying the sequencer (with its scene) destroys every sequence.
#include <deque>
#include <string>
#include <string_view>

#include "engine/sequence/task.hpp"

namespace engine {

class Behaviour;

class Sequencer {
public:
    explicit Sequencer(const Clock& clock) : clock_(clock) {}

    /// Runs the task at once up to its first wait, then keeps it for `owner` under `name`.
    void start(Task task, const Behaviour* owner = nullptr, std::string name = {});
    /// Ends the owner's runs of sequence `name` (every one of its runs when `name` is empty).
    /// A sequence that stops itself goes on to its next wait and ends there.
    void stop(const Behaviour* owner, std::string_view name = {});
    /// Resumes every sequence whose wait has passed.
    void resumeDue();
    [[nodiscard]] size_t running() const noexcept;
    /// The owner's runs still going (of sequence `name`, or of any when empty).
    [[nodiscard]] size_t running(const Behaviour* owner, std::string_view name = {}) const noexcept;
    void clear() noexcept { runs_.clear(); }

private:
    struct Run {
        Task task;
        const Behaviour* owner = nullptr;
        std::string name;
        bool resuming = false;  // on the call stack now: only ended once it suspends
        bool stopped = false;
    };
    void step(Run& run);
    [[nodiscard]] static bool live(const Run& r) noexcept { return !r.task.done() && !r.stopped; }

    const Clock& clock_;
    std::deque<Run> runs_;  // deque: starting a sequence from inside one must not move the others
};

}  // namespace engine
