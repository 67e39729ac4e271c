/*
 * Keeps the pointer, touches and keys that the game sees during a frame. beginFrame() runs once a
 * frame: it first ages the state left by the last frame, then applies the new events in order, so
 * later events win.
 */
#include "engine/input/input.hpp"

#include <algorithm>

namespace engine {

void Input::beginFrame(const std::vector<InputEvent>& events) {
    // A finished touch is dropped only now, so it stayed visible for the whole frame in which it
    // ended.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled; });
    // Touches without an event this frame keep this phase.
    for (auto& t : touches_) t.phase = TouchPhase::Stationary;
    keys_.clear();
    for (const auto& e : events) {
        switch (e.kind) {
            case InputEvent::Kind::PointerDown:
                pointer_ = e.screen;
                held_ = true;
                break;
            case InputEvent::Kind::PointerMove: pointer_ = e.screen; break;
            case InputEvent::Kind::PointerUp:
                pointer_ = e.screen;
                held_ = false;
                break;
            case InputEvent::Kind::FingerDown: touches_.push_back({e.finger, e.screen, TouchPhase::Began}); break;
            case InputEvent::Kind::FingerMove:
                for (auto& t : touches_)
                    if (t.id == e.finger) {
                        t.position = e.screen;
                        // A finger that lands and moves in one frame still reads as Began, at its
                        // newest position; otherwise its start would go unseen.
                        if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
                    }
                break;
            case InputEvent::Kind::FingerUp:
                for (auto& t : touches_)
                    if (t.id == e.finger) {
                        t.position = e.screen;
                        t.phase = TouchPhase::Ended;
                    }
                break;
            case InputEvent::Kind::KeyDown: keys_.push_back(e.key); break;
            default: break;
        }
    }
}

}  // namespace engine
