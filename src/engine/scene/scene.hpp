#pragma once
// A loaded scene: the object tree, its behaviours, camera, timed sequences
// and tweens. The engine drives it through the frame phases below.
//
// The order rule, for every walk the scene makes over its behaviours (starts,
// updates, animation, hooks fired by setActive, physics notifications):
// - tree order: a parent before its children, children in file order, the
//   behaviours of one object in file order; a pair of areas is ordered by its
//   first area, then its second;
// - whether a behaviour is called is decided at its turn, from the state at
//   that moment: one hidden by an earlier call in the same walk is skipped,
//   one shown meanwhile is called if it has started; behaviours added during a
//   walk wait for the next one;
// - a hook that shows or hides an object runs that change's hooks at once,
//   inside its own setActive, before the walk that called it goes on.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/physics.hpp"
#include "engine/scene/camera.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/sequence/sequencer.hpp"
#include "engine/ui/tween.hpp"

namespace engine {

class SceneServices;
class Behaviour;

class Scene {
public:
    Scene(std::string name, SceneServices& services);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    [[nodiscard]] const std::string& name() const noexcept { return name_; }
    [[nodiscard]] SceneServices& services() const noexcept { return *services_; }
    /// The invisible root; the scene file's top-level objects are its children.
    [[nodiscard]] SceneObject& root() noexcept { return *root_; }

    /// Rebuilds the name index (after loading or adding objects).
    void indexNames();
    /// The object with this name; nullptr if none. With several, the first in tree order.
    [[nodiscard]] SceneObject* find(std::string_view name) const;
    [[nodiscard]] size_t countNamed(std::string_view name) const;
    /// Every object, in drawing (tree) order.
    [[nodiscard]] std::vector<SceneObject*> allObjects() const;
    /// Every behaviour, in tree order.
    [[nodiscard]] std::vector<Behaviour*> allBehaviours() const;
    /// An object was added to the tree: the lists above are walked afresh.
    void treeChanged() noexcept { walked_ = false; }
    /// Instances of a registered class, in tree order.
    [[nodiscard]] std::vector<Behaviour*> instancesOf(std::string_view className) const;

    /// Resolves "Class.Handler" (or "Class.Handler@object") to a callable.
    /// On failure returns nothing and says why in `why`.
    [[nodiscard]] std::function<void()> resolveHandler(std::string_view binding, std::string& why) const;

    Camera camera;
    Physics physics;
    Sequencer& sequencer() noexcept { return sequencer_; }
    Tweens& tweens() noexcept { return tweens_; }

    // Frame phases, called by the engine in this order.
    void runStarts();
    void runUpdates();
    void advanceAnimations(float dt);

    /// Fires onEnable for every behaviour shown at activation. Before it,
    /// showing and hiding (the snapshot restore) calls no hooks.
    void activate();
    [[nodiscard]] bool activated() const noexcept { return activated_; }

    /// An object of the snapshot was shown or hidden since the last call: the
    /// engine saves the snapshot at the end of such a frame.
    void savedShownChanged() noexcept { savedShownChanged_ = true; }
    [[nodiscard]] bool takeSavedShownChanged() noexcept { return std::exchange(savedShownChanged_, false); }

private:
    std::string name_;
    SceneServices* services_;
    std::unique_ptr<SceneObject> root_;
    std::multimap<std::string, SceneObject*, std::less<>> byName_;
    // The tree walked once and kept: the engine asks for every object several times a frame.
    mutable std::vector<SceneObject*> objects_;
    mutable std::vector<Behaviour*> behaviours_;
    mutable bool walked_ = false;
    bool activated_ = false;
    bool savedShownChanged_ = false;
    Tweens tweens_;
    Sequencer sequencer_;  // declared last: sequences die before the objects they touch
};

}  // namespace engine
