#pragma once
// Behaviours are the components that hold game logic. The scene loader makes
// them, fills their declared fields, and the scene calls the hooks below.
#include <string_view>

#include "engine/core/math.hpp"
#include "engine/sequence/task.hpp"

namespace engine {

class SceneObject;
class Scene;
class SceneServices;
struct ClassInfo;

class Behaviour {
public:
    virtual ~Behaviour() = default;

    /// Once, in the first frame in which the object is shown in the hierarchy,
    /// before its first update(). Objects hidden at load do not start until shown.
    virtual void start() {}
    /// Every frame while the object is shown in the hierarchy.
    virtual void update() {}
    /// When the object becomes shown / stops being shown in the hierarchy
    /// (also once at scene activation for objects shown then). Must not load scenes.
    virtual void onEnable() {}
    virtual void onDisable() {}

    /// Pointer pressed on the object's collision area; dragged each frame while
    /// held; released (wherever the release happens).
    virtual void onPointerDown() {}
    virtual void onPointerDrag() {}
    virtual void onPointerUp() {}

    /// Physics step: another area keeps overlapping this object's area / stopped overlapping it.
    virtual void onTriggerStay(SceneObject& /*other*/) {}
    virtual void onTriggerExit(SceneObject& /*other*/) {}

    [[nodiscard]] SceneObject& object() const noexcept { return *object_; }
    [[nodiscard]] Scene& scene() const noexcept;
    /// All a behaviour reaches beyond its scene: progress, sound, time, input, the device,
    /// the language, advertising and consent, the next scene.
    [[nodiscard]] SceneServices& services() const noexcept;
    [[nodiscard]] const ClassInfo& classInfo() const noexcept { return *info_; }

    /// The pointer's screen position through the main camera, at the given depth.
    [[nodiscard]] Vec3 pointerInWorld(float depth) const;

    /// Starts one more run of the sequence registered under `name`; the run belongs to this
    /// behaviour and ends with the scene at the latest.
    void startSequence(std::string_view name);
    /// Ends this behaviour's runs of the sequence `name` (others' runs go on).
    void stopSequence(std::string_view name);
    /// Ends every sequence this behaviour started.
    void stopSequences();

    // Set by the loader.
    void attach(SceneObject& object, const ClassInfo& info) noexcept {
        object_ = &object;
        info_ = &info;
    }
    bool started = false;
    bool enabledState = false;

private:
    SceneObject* object_ = nullptr;
    const ClassInfo* info_ = nullptr;
};

}  // namespace engine
