/*
 * Keeps a scene's objects and behaviours in tree order and runs the frame phases over them. One
 * cached walk feeds the name index, class lookups, handler binding and the phases, and
 * treeChanged() makes the next request walk again. The name index is not refreshed by that:
 * indexNames() must run before find() sees added objects.
 */
#include "engine/scene/scene.hpp"

#include "engine/scene/behaviour.hpp"
#include "engine/scene/registry.hpp"
#include "engine/scene/scene_services.hpp"

namespace engine {

Scene::Scene(std::string name, SceneServices& services)
    : name_(std::move(name)), services_(&services), root_(std::make_unique<SceneObject>("", *this)), sequencer_(services.clock()) {}

Scene::~Scene() {
    // Sequences hold pointers into behaviours: end them first.
    sequencer_.clear();
}

void Scene::indexNames() {
    byName_.clear();
    for (SceneObject* o : allObjects()) byName_.emplace(o->name(), o);
}

SceneObject* Scene::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

size_t Scene::countNamed(std::string_view name) const {
    auto [a, b] = byName_.equal_range(name);
    return static_cast<size_t>(std::distance(a, b));
}

// Returns a copy, so a hook that adds objects can cause a fresh walk without disturbing the loop
// its caller is in.
std::vector<SceneObject*> Scene::allObjects() const {
    if (!walked_) {
        objects_.clear();
        behaviours_.clear();
        std::vector<SceneObject*> stack;
        // Children are pushed last to first so that the first is popped first: A with children B
        // and C, then D, comes out as A, B, C, D. The root itself is left out.
        for (auto it = root_->children().rbegin(); it != root_->children().rend(); ++it) stack.push_back(it->get());
        while (!stack.empty()) {
            SceneObject* o = stack.back();
            stack.pop_back();
            objects_.push_back(o);
            for (auto& b : o->behaviours()) behaviours_.push_back(b.get());
            for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(it->get());
        }
        walked_ = true;
    }
    return objects_;
}

std::vector<Behaviour*> Scene::allBehaviours() const {
    (void)allObjects();
    return behaviours_;
}

std::vector<Behaviour*> Scene::instancesOf(std::string_view className) const {
    std::vector<Behaviour*> out;
    for (Behaviour* b : allBehaviours())
        if (b->classInfo().name == className) out.push_back(b);
    return out;
}

std::function<void()> Scene::resolveHandler(std::string_view binding, std::string& why) const {
    std::string_view target;
    // Cut off before the dot is sought, so a dot in the object's name can't split the class from
    // the handler.
    if (auto at = binding.find('@'); at != std::string_view::npos) {
        target = binding.substr(at + 1);
        binding = binding.substr(0, at);
    }
    const auto dot = binding.find('.');
    if (dot == std::string_view::npos) {
        why = "handler '" + std::string(binding) + "' must be written Class.Handler";
        return {};
    }
    const std::string_view cls = binding.substr(0, dot);
    const std::string_view handler = binding.substr(dot + 1);
    Behaviour* instance = nullptr;
    // Without a target the first instance in tree order wins; with one, "Menu.Open@Panel" takes
    // the first Menu on an object named Panel.
    for (Behaviour* b : instancesOf(cls))
        if (target.empty() || b->object().name() == target) {
            instance = b;
            break;
        }
    if (!instance) {
        why = "no behaviour of class '" + std::string(cls) + "'" +
              (target.empty() ? std::string() : " on object '" + std::string(target) + "'") + " in the scene";
        return {};
    }
    auto it = instance->classInfo().handlers.find(handler);
    if (it == instance->classInfo().handlers.end()) {
        why = "class '" + std::string(cls) + "' has no handler '" + std::string(handler) + "'";
        return {};
    }
    auto& fn = it->second;
    // Holds a bare pointer and a reference, so it must not be called after the behaviour or its
    // class info is gone.
    return [instance, &fn] { fn(*instance); };
}

void Scene::activate() {
    activated_ = true;
    root_->syncHooks();
}

void Scene::runStarts() {
    for (Behaviour* b : allBehaviours())
        if (!b->started && b->object().activeInHierarchy()) {
            // Set before the call, so start() is not repeated even if it throws.
            b->started = true;
            b->start();
        }
}

// A behaviour first shown during this walk is skipped, as it stays unstarted until the next
// runStarts().
void Scene::runUpdates() {
    // The list is taken first; whether each one runs is decided at its turn (the order rule).
    for (Behaviour* b : allBehaviours())
        if (b->started && b->object().activeInHierarchy()) b->update();
}

void Scene::advanceAnimations(float dt) {
    for (SceneObject* o : allObjects())
        if (o->activeInHierarchy()) o->animator.advance(dt);
}

}  // namespace engine
