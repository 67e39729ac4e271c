#pragma once
// A named object of a scene tree. Its own shown flag is `activeSelf`; it is
// shown in the hierarchy only when it and every ancestor are shown. Showing or
// hiding changes only the object's own flag.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/clip.hpp"
#include "engine/scene/components.hpp"

namespace engine {

class Scene;
class Behaviour;

class SceneObject {
public:
    SceneObject(std::string name, Scene& scene);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    [[nodiscard]] const std::string& name() const noexcept { return name_; }
    [[nodiscard]] Scene& scene() const noexcept { return *scene_; }
    [[nodiscard]] SceneObject* parent() const noexcept { return parent_; }
    [[nodiscard]] const std::vector<std::unique_ptr<SceneObject>>& children() const noexcept { return children_; }
    SceneObject& addChild(std::unique_ptr<SceneObject> child);
    /// Descendant by a path of names ("door/handle"); nullptr if there is none.
    [[nodiscard]] SceneObject* findDescendant(std::string_view path) const;

    [[nodiscard]] bool activeSelf() const noexcept { return active_; }
    /// Kept up to date by setActive and addChild: it is asked for every object and behaviour
    /// on every frame.
    [[nodiscard]] bool activeInHierarchy() const noexcept { return shownInTree_; }
    /// Changes the own flag; behaviours below whose shown-in-hierarchy state
    /// changes get onEnable / onDisable at once, in tree order (see Scene).
    void setActive(bool active);
    /// Brings every behaviour of this subtree in step with its shown state, in tree order,
    /// calling onEnable / onDisable where they differ.
    void syncHooks();

    std::vector<std::string> tags;
    [[nodiscard]] bool hasTag(std::string_view tag) const;

    /// Layout: rect relative to the parent's top-left, in canvas pixels.
    Rect rect;
    float depth = 0;     // the z of world positions; does not change drawing order
    float rotation = 0;  // degrees, clockwise, about the centre
    float scale = 1;     // about the centre
    bool saved = false;  // part of the scene snapshot

    /// The rect on the canvas (parents' offsets added).
    [[nodiscard]] Rect canvasRect() const noexcept;
    /// The object's centre in world units through the scene camera, with its depth.
    [[nodiscard]] Vec3 worldPosition() const noexcept;
    void setWorldPosition(Vec3 position) noexcept;

    std::optional<Image> image;
    std::optional<Text> text;
    std::optional<Button> button;
    std::optional<Toggle> toggle;
    std::optional<Slider> slider;
    std::optional<Collider> collider;
    std::optional<Body> body;
    std::optional<LineRenderer> line;
    std::vector<SoundSource> sounds;
    Animator animator;

    [[nodiscard]] const std::vector<std::unique_ptr<Behaviour>>& behaviours() const noexcept { return behaviours_; }
    Behaviour& addBehaviour(std::unique_ptr<Behaviour> behaviour);
    /// First behaviour of type T on this object.
    template <class T>
    [[nodiscard]] T* behaviour() const {
        for (const auto& b : behaviours_)
            if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }

    /// True when the object takes pointer presses (controls, blocking pictures, pressable pieces).
    [[nodiscard]] bool takesPointer() const;
    /// A piece: an area with behaviours that get press / drag / release (not a control).
    [[nodiscard]] bool isPiece() const noexcept { return collider && !behaviours_.empty() && !button && !toggle; }

private:
    /// Recomputes the shown-in-hierarchy state of this subtree from the parent's.
    void refreshShownInTree() noexcept;

    std::string name_;
    Scene* scene_;
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Behaviour>> behaviours_;
    bool active_ = true;
    bool shownInTree_ = true;
};

}  // namespace engine
