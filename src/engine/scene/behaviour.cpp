/*
 * Gives a behaviour its way out to the scene, reached through the object and class info that
 * attach() stores; both are null before then, so a constructor must not call these methods.
 * Sequences are looked up by name in the class info, then run by the scene's sequencer with this
 * behaviour as owner.
 */
#include "engine/scene/behaviour.hpp"

#include <stdexcept>

#include "engine/scene/registry.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_services.hpp"

namespace engine {

Scene& Behaviour::scene() const noexcept { return object_->scene(); }
SceneServices& Behaviour::services() const noexcept { return object_->scene().services(); }

Vec3 Behaviour::pointerInWorld(float depth) const {
    const Vec2 p = services().input().pointerPosition();
    return scene().camera.screenToWorld({p.x, p.y, depth});
}

void Behaviour::startSequence(std::string_view name) {
    auto it = info_->sequences.find(name);
    if (it == info_->sequences.end())
        throw std::logic_error(info_->name + " has no sequence named " + std::string(name));
    scene().sequencer().start(it->second(*this), this, std::string(name));
}

void Behaviour::stopSequence(std::string_view name) {
    // An unregistered name throws even when nothing is running, so a misspelling isn't taken for a
    // finished sequence.
    if (!info_->sequences.count(name)) throw std::logic_error(info_->name + " has no sequence named " + std::string(name));
    scene().sequencer().stop(this, name);
}

void Behaviour::stopSequences() { scene().sequencer().stop(this); }

}  // namespace engine
