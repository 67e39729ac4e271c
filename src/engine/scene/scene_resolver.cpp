/*
 * Builds live scene objects from a parsed document in two passes. The first walks the object tree
 * depth first, makes the objects with their components, clips and behaviours, and queues whatever
 * may refer to something by name. Once the scene has indexed its names, the second pass wires the
 * queues: behaviour fields, then listeners, then clip tracks. The queues hold raw pointers into
 * what the first pass made, so those objects, lists and clips must not move before wiring ends.
 * Parts of the document are moved out on the way, so it can't be resolved twice. Failed lookups
 * become problems and the walk continues.
 */
#include "engine/scene/scene_resolver.hpp"

#include <algorithm>
#include <optional>

#include "engine/scene/behaviour.hpp"
#include "engine/scene/behaviour_fields.hpp"
#include "engine/scene/registry.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_data_checks.hpp"
#include "engine/scene/scene_loader.hpp"

namespace engine {

using nlohmann::json;

namespace {

struct PendingBehaviour {
    SceneObject* object;
    Behaviour* behaviour;
    const ClassInfo* info;
    json fields;
    std::string where;
};

// Holds list and index, not a listener's address, so the entry survives a reallocation of the list
// but not a move of the vector itself.
struct PendingListener {
    SceneObject* object;
    std::vector<Listener>* list;
    size_t index;
    std::string where;
};

struct PendingTrack {
    SceneObject* owner;
    ClipTrack* track;
    std::string where;
};

class Resolver {
public:
    Resolver(Scene& scene, const SceneSources& sources, SceneProblems& problems)
        : scene_(scene), src_(sources), p_(problems), files_(sources, problems) {}

    // Objects first, in the file's order; what names an object is wired once every name is known.
    void resolve(SceneDocument& doc) {
        scene_.camera.orthoSize = doc.camera.orthoSize;
        for (ObjectDoc& o : doc.objects) makeObject(o, scene_.root());
        scene_.indexNames();
        for (auto& p : behaviours_) wireBehaviourFields(*p.behaviour, *p.object, *p.info, p.fields, p.where, scene_, files_, p_);
        for (auto& l : listeners_) wireListener(l);
        for (auto& t : tracks_) wireTrack(t);
    }

private:
    void problem(const std::string& where, const std::string& what) { p_.add(where, what); }

    void makeObject(ObjectDoc& d, SceneObject& parent) {
        // Children are made last, so the parent's rect is already set here. For a child without a
        // rect, a parent of 200 by 0 gives 200 by kCanvasHeight.
        SceneObject& o = parent.addChild(std::make_unique<SceneObject>(d.name, scene_));
        // A rect left out fills the parent.
        o.rect = d.rect.value_or(
            Rect{0, 0, parent.rect.w > 0 ? parent.rect.w : kCanvasWidth, parent.rect.h > 0 ? parent.rect.h : kCanvasHeight});
        if (d.active) o.setActive(*d.active);
        o.saved = d.saved;
        o.depth = d.depth;
        o.rotation = d.rotation;
        o.scale = d.scale;
        o.tags = std::move(d.tags);
        // Checked before the move below, which may empty the picture name.
        if (d.image) files_.picture(d.image->picture, d.path);
        o.image = std::move(d.image);
        // A failed lookup keeps the text written in the document.
        if (d.text && d.textKey)
            if (auto said = textOf(*d.textKey, d.path)) d.text->text = std::move(*said);
        o.text = std::move(d.text);
        o.button = std::move(d.button);
        o.toggle = std::move(d.toggle);
        o.slider = std::move(d.slider);
        o.collider = d.collider;
        o.body = d.body;
        o.line = d.line;
        // Queued after the moves above, because the queue keeps the address of the object's own
        // list.
        if (o.button) listenTo(o, o.button->onClick, d.path);
        if (o.toggle) listenTo(o, o.toggle->onChange, d.path);
        for (const SoundSource& s : d.sounds) files_.sound(s.clip, d.path);
        o.sounds = std::move(d.sounds);
        makeClips(d, o);
        for (BehaviourDoc& b : d.behaviours) makeBehaviour(b, o, d.path);
        for (ObjectDoc& c : d.children) makeObject(c, o);
    }

    // The text of `key` in the current language; with no strings file that is said once, not per key.
    std::optional<std::string> textOf(const std::string& key, const std::string& where) {
        // Without strings, `it` belongs to no container and must not be compared, so the tests
        // below check src_.strings first.
        auto it = src_.strings ? src_.strings->find(key) : decltype(src_.strings->end()){};
        // A key that is found is returned even when stringsMissing is set. Ten unresolved keys
        // give one problem if it is set, ten if it is empty.
        if (!src_.stringsMissing.empty() && (!src_.strings || it == src_.strings->end())) {
            if (!stringsMissingSaid_) problem("", src_.stringsMissing);
            stringsMissingSaid_ = true;
        } else if (!src_.strings || it == src_.strings->end()) {
            problem(where, "text key \"" + key + "\" is missing from the strings");
        } else {
            return it->second;
        }
        return std::nullopt;
    }

    void listenTo(SceneObject& o, std::vector<Listener>& list, const std::string& where) {
        for (size_t i = 0; i < list.size(); ++i) listeners_.push_back({&o, &list, i, where});
    }

    void makeClips(ObjectDoc& d, SceneObject& o) {
        o.animator.clips = std::move(d.clips);  // tracks are referred to by address below
        for (auto& clip : o.animator.clips) {
            const std::string where = d.path + " clip " + clip.name;
            for (auto& track : clip.tracks) {
                if (track.property == ClipProperty::Picture)
                    for (const ClipKey& k : track.keys) files_.picture(k.picture, where);
                // Stable, so keys with equal times keep their document order: times 0.5, 0, 0.5
                // become 0, 0.5, 0.5 with the first 0.5 still ahead.
                std::stable_sort(track.keys.begin(), track.keys.end(), [](const ClipKey& a, const ClipKey& b) { return a.time < b.time; });
                tracks_.push_back({&o, &track, where});
            }
        }
    }

    void makeBehaviour(BehaviourDoc& b, SceneObject& o, const std::string& where) {
        const ClassInfo* info = src_.registry ? src_.registry->find(b.className) : nullptr;
        // The object is kept without this behaviour; a null registry ends here for each class.
        if (!info) {
            problem(where, "unknown behaviour class \"" + b.className + "\"");
            return;
        }
        Behaviour& made = o.addBehaviour(info->create());
        made.attach(o, *info);
        if (!b.fields.is_object()) {
            problem(where, b.className + ": \"fields\" must be an object");
            // An empty object lets the behaviour still go through field wiring.
            b.fields = json::object();
        }
        behaviours_.push_back({&o, &made, info, std::move(b.fields), where});
    }

    void wireListener(PendingListener& l) {
        Listener& listener = (*l.list)[l.index];
        std::string why;
        // On failure the listener stays in its list with an empty call.
        listener.call = scene_.resolveHandler(listener.binding, why);
        if (!listener.call) problem(l.where, "\"" + listener.binding + "\": " + why);
    }

    void wireTrack(PendingTrack& t) {
        if (t.track->target.empty()) {
            t.track->resolved = t.owner;
            return;
        }
        // Only the owner's descendants are searched; a miss leaves resolved null.
        t.track->resolved = t.owner->findDescendant(t.track->target);
        if (!t.track->resolved) problem(t.where, "track target '" + t.track->target + "' is not below this object");
        else if (t.track->property == ClipProperty::Picture && !t.track->resolved->image)
            problem(t.where, "track target '" + t.track->target + "' has no image for its picture keys");
    }

    Scene& scene_;
    const SceneSources& src_;
    SceneProblems& p_;
    DataFolderChecks files_;
    std::vector<PendingBehaviour> behaviours_;
    std::vector<PendingListener> listeners_;
    std::vector<PendingTrack> tracks_;
    bool stringsMissingSaid_ = false;
};

}  // namespace

// The queues die with this temporary resolver, so no queued pointer outlives the call.
void resolveSceneDocument(SceneDocument& doc, Scene& scene, const SceneSources& sources, SceneProblems& problems) {
    Resolver(scene, sources, problems).resolve(doc);
}

}  // namespace engine
