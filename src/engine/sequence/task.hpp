#pragma once
// Timed sequences: C++20 coroutines that `co_await Wait{seconds}` of game time.
// A Task is move-only with exactly one owner; destroying it destroys the
// coroutine frame (and the locals inside it) wherever it is suspended.
#include "engine/sequence/coroutine.hpp"
#include <exception>
#include <utility>

namespace engine {

class Clock;

/// Suspends the sequence until `seconds` of game time have passed.
struct Wait {
    float seconds = 0;
};

class [[nodiscard]] Task {
public:
    struct promise_type {
        const Clock* clock = nullptr;
        double resumeAt = 0;
        std::exception_ptr error;

        Task get_return_object() noexcept { return Task{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        // Suspended at first so the sequencer can hand it the clock before it runs.
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        auto await_transform(Wait wait) noexcept;
    };

    Task() = default;
    explicit Task(std::coroutine_handle<promise_type> h) noexcept : handle_(h) {}
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { reset(); }

    [[nodiscard]] bool valid() const noexcept { return static_cast<bool>(handle_); }
    [[nodiscard]] bool done() const noexcept { return !handle_ || handle_.done(); }
    [[nodiscard]] promise_type& promise() const noexcept { return handle_.promise(); }
    // Through a copy (a handle is a pointer): the browser build's library resumes non-const handles only.
    void resume() const { auto h = handle_; h.resume(); }

private:
    void reset() noexcept {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    std::coroutine_handle<promise_type> handle_;
};

}  // namespace engine

#include "engine/core/clock.hpp"

namespace engine {

inline auto Task::promise_type::await_transform(Wait wait) noexcept {
    struct Awaiter {
        promise_type& promise;
        float seconds;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) const noexcept {
            promise.resumeAt = promise.clock->time() + static_cast<double>(seconds);
        }
        void await_resume() const noexcept {}
    };
    return Awaiter{*this, wait.seconds};
}

}  // namespace engine
