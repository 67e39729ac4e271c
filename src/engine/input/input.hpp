#pragma once
// Pointer and touch state for one frame, in screen (window pixel) coordinates.
// Backends and the scenario runner feed InputEvents; the engine turns them
// into this state at the start of each frame.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

struct InputEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, FingerDown, FingerMove, FingerUp, Quit, Background, Resized, KeyDown };
    Kind kind = Kind::PointerMove;
    Vec2 screen;
    long finger = 0;
    std::string key;  // KeyDown: the key's name ("Escape", "F11", "A")

    InputEvent() = default;
    InputEvent(Kind k, Vec2 s, long f = 0) : kind(k), screen(s), finger(f) {}
    static InputEvent keyDown(std::string name) {
        InputEvent e(Kind::KeyDown, {});
        e.key = std::move(name);
        return e;
    }
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
    long id = 0;
    Vec2 position;
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    [[nodiscard]] Vec2 pointerPosition() const noexcept { return pointer_; }
    [[nodiscard]] bool pointerHeld() const noexcept { return held_; }
    [[nodiscard]] int touchCount() const noexcept { return static_cast<int>(touches_.size()); }
    [[nodiscard]] Touch touch(int index) const { return touches_.at(static_cast<size_t>(index)); }
    /// Whether the key was pressed in this frame.
    [[nodiscard]] bool keyPressed(std::string_view name) const noexcept {
        for (const auto& k : keys_)
            if (k == name) return true;
        return false;
    }

    /// Applies this frame's events: ended touches from last frame go away,
    /// the rest become stationary unless an event moves them.
    void beginFrame(const std::vector<InputEvent>& events);

private:
    Vec2 pointer_;
    bool held_ = false;
    std::vector<Touch> touches_;
    std::vector<std::string> keys_;
};

}  // namespace engine
