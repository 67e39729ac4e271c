/*
 * Carries one pointer gesture from press to release, and holds the click actions that code can
 * also call directly. A press picks its target once by hit test; moves and drag frames then act on
 * that remembered object, wherever the pointer goes. Release clears it and either tells a piece
 * that it was let go or clicks a button or toggle. The router keeps plain pointers to scene
 * objects, so forget() must come before those objects are destroyed.
 */
#include "engine/input/pointer_router.hpp"

#include <algorithm>
#include <cmath>

#include "engine/physics/physics.hpp"
#include "engine/scene/behaviour.hpp"
#include "engine/scene/scene.hpp"

namespace engine {

namespace {

// Scale grows the box about its centre: x 50, width 100 at scale 2 becomes x 0, width 200.
bool under(const SceneObject& o, Vec2 p) {
    Rect r = o.canvasRect();
    if (o.scale != 1) {
        const Vec2 c = r.centre();
        r = {c.x - r.w * o.scale / 2, c.y - r.h * o.scale / 2, r.w * o.scale, r.h * o.scale};
    }
    if (o.collider && !o.behaviours().empty()) {
        // A piece is held wherever it is drawn, though it senses its places with its collider alone.
        if (o.image && r.contains(p)) return true;
        // The radius stays 0, so the probe is a single point.
        Shape probe;
        probe.circle = true;
        probe.centre = p;
        return overlaps(probe, shapeOf(o));
    }
    return r.contains(p);
}

// With x 100, width 200 and a range of 0 to 10, a pointer at 150 gives 2.5. Beyond either end the
// value stops at that end; a box without width gives the minimum.
void setSliderFrom(SceneObject& o, Vec2 p) {
    const Rect r = o.canvasRect();
    const float t = r.w > 0 ? std::clamp((p.x - r.x) / r.w, 0.0F, 1.0F) : 0;
    o.slider->value = o.slider->min + (o.slider->max - o.slider->min) * t;
}

// A separate list of pointers, so a callback that changes the object's own list does not upset the
// loop; the object still owns the behaviours.
std::vector<Behaviour*> behavioursOf(SceneObject& o) {
    std::vector<Behaviour*> out;
    for (const auto& b : o.behaviours()) out.push_back(b.get());
    return out;
}

}  // namespace

SceneObject* PointerRouter::hitTest(const Scene& scene, Vec2 canvas) {
    if (canvas.x < 0 || canvas.y < 0 || canvas.x >= kCanvasWidth || canvas.y >= kCanvasHeight) return nullptr;
    const auto all = scene.allObjects();
    // Backwards, because the later of two overlapping objects is the one on top.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        SceneObject* o = *it;
        if (!o->takesPointer() || !o->activeInHierarchy()) continue;
        if (under(*o, canvas)) return o;
    }
    return nullptr;
}

void PointerRouter::press(Scene& scene, Vec2 canvas) {
    pressed_ = hitTest(scene, canvas);
    // A press on nothing clears this too, so it never shows an earlier press.
    lastPressed_ = pressed_;
    if (!pressed_) return;
    if (pressed_->slider && pressed_->slider->interactable) setSliderFrom(*pressed_, canvas);
    if (pressed_->isPiece())
        for (Behaviour* b : behavioursOf(*pressed_)) b->onPointerDown();
}

void PointerRouter::move(Scene& /*scene*/, Vec2 canvas) {
    // No hit test here: a slider keeps following after the pointer leaves it.
    if (pressed_ && pressed_->slider && pressed_->slider->interactable) setSliderFrom(*pressed_, canvas);
}

void PointerRouter::dragFrame() {
    if (pressed_ && pressed_->isPiece())
        for (Behaviour* b : behavioursOf(*pressed_)) b->onPointerDrag();
}

void PointerRouter::release(Scene& scene, Vec2 canvas) {
    SceneObject* was = pressed_;
    // Cleared before any callback, so the gesture is already over when they run.
    pressed_ = nullptr;
    if (!was) return;
    if (was->isPiece()) {
        // A piece hears of the release wherever it happens, even off the piece.
        for (Behaviour* b : behavioursOf(*was)) b->onPointerUp();
        return;
    }
    // A click needs the release over the control that took the press, still shown.
    if (hitTest(scene, canvas) != was || !was->activeInHierarchy()) return;
    if (was->button && was->button->interactable) {
        // Set before the listeners run, so one that calls forget() or clearLastClicked() has the
        // last word.
        lastClicked_ = was;
        clickButton(*was);
    } else if (was->toggle && was->toggle->interactable) {
        lastClicked_ = was;
        clickToggle(scene, *was);
    }
}

void clickButton(SceneObject& object) {
    // Copies: a listener may change the lists (a behaviour removing itself on disable).
    const auto scene = object.button->onClick;
    const auto code = object.button->codeListeners;
    for (const auto& l : scene)
        if (l.call) l.call();
    for (const auto& [id, fn] : code) fn();
}

void turnToggleOn(Scene& scene, SceneObject& object) {
    Toggle& t = *object.toggle;
    t.isOn = true;
    if (!t.group.empty())
        for (SceneObject* o : scene.allObjects())
            if (o != &object && o->toggle && o->toggle->group == t.group) o->toggle->isOn = false;
}

void clickToggle(Scene& scene, SceneObject& object) {
    Toggle& t = *object.toggle;
    // Returns before the listeners: nothing changed, so nothing is reported.
    if (t.isOn && !t.group.empty()) return;  // a grouped toggle that is on stays on
    t.isOn = !t.isOn;
    if (t.isOn && !t.group.empty())
        for (SceneObject* o : scene.allObjects())
            if (o != &object && o->toggle && o->toggle->group == t.group) o->toggle->isOn = false;
    // Copied as in clickButton, and called once the whole group is settled. Toggles switched off
    // by the group do not call their own listeners.
    const auto listeners = t.onChange;
    for (const auto& l : listeners)
        if (l.call) l.call();
}

}  // namespace engine
