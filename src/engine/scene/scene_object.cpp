#include "engine/scene/scene_object.hpp"

#include <algorithm>

#include "engine/scene/behaviour.hpp"
#include "engine/scene/scene.hpp"

namespace engine {

SceneObject::SceneObject(std::string name, Scene& scene) : name_(std::move(name)), scene_(&scene) {}
SceneObject::~SceneObject() = default;

SceneObject& SceneObject::addChild(std::unique_ptr<SceneObject> child) {
    child->parent_ = this;
    child->refreshShownInTree();
    children_.push_back(std::move(child));
    scene_->treeChanged();
    return *children_.back();
}

SceneObject* SceneObject::findDescendant(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view head = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const SceneObject* next = nullptr;
        // Direct children first, then any depth, so short paths reach deep objects.
        for (const auto& c : at->children_)
            if (c->name_ == head) {
                next = c.get();
                break;
            }
        if (!next) {
            std::vector<const SceneObject*> stack;
            for (auto it = at->children_.rbegin(); it != at->children_.rend(); ++it) stack.push_back(it->get());
            while (!stack.empty() && !next) {
                const SceneObject* o = stack.back();
                stack.pop_back();
                if (o->name_ == head) next = o;
                for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
            }
        }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<SceneObject*>(at);
}

void SceneObject::refreshShownInTree() noexcept {
    std::vector<SceneObject*> stack{this};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        const bool shown = o->active_ && (!o->parent_ || o->parent_->shownInTree_);
        // A subtree already in that state stays so below (the rule holds there).
        if (shown == o->shownInTree_ && o != this) continue;
        o->shownInTree_ = shown;
        for (const auto& c : o->children_) stack.push_back(c.get());
    }
}

void SceneObject::setActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    refreshShownInTree();
    if (saved) scene_->savedShownChanged();
    if (scene_->activated()) syncHooks();
}

void SceneObject::syncHooks() {
    // Tree order over this subtree. Each behaviour is brought in step with its object's shown
    // state at its turn; a hook that shows or hides something has that change's hooks run at
    // once, and this walk then skips whoever is already in step.
    std::vector<SceneObject*> stack{this};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        // Copy the list: a hook must not see behaviours added meanwhile.
        std::vector<Behaviour*> hooks;
        for (const auto& b : o->behaviours_) hooks.push_back(b.get());
        for (Behaviour* b : hooks) {
            if (b->enabledState == o->activeInHierarchy()) continue;
            b->enabledState = !b->enabledState;
            if (b->enabledState) b->onEnable();
            else b->onDisable();
        }
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
    }
}

bool SceneObject::hasTag(std::string_view tag) const {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

Rect SceneObject::canvasRect() const noexcept {
    Rect r = rect;
    for (const SceneObject* p = parent_; p; p = p->parent_) {
        r.x += p->rect.x;
        r.y += p->rect.y;
    }
    return r;
}

Vec3 SceneObject::worldPosition() const noexcept {
    const Vec2 w = scene_->camera.canvasToWorld(canvasRect().centre());
    return {w.x, w.y, depth};
}

void SceneObject::setWorldPosition(Vec3 position) noexcept {
    const Vec2 c = scene_->camera.worldToCanvas({position.x, position.y});
    const Rect now = canvasRect();
    rect.x += c.x - now.centre().x;
    rect.y += c.y - now.centre().y;
    depth = position.z;
}

Behaviour& SceneObject::addBehaviour(std::unique_ptr<Behaviour> behaviour) {
    behaviours_.push_back(std::move(behaviour));
    scene_->treeChanged();
    return *behaviours_.back();
}

bool SceneObject::takesPointer() const {
    if (button || toggle || (slider && slider->interactable)) return true;
    // Bare areas only sense.
    if (isPiece()) return true;
    return image && image->blocksPointer;
}

}  // namespace engine
