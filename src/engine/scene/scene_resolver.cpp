#include "engine/scene/scene_resolver.hpp"

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>

#include "engine/files/game_files.hpp"
#include "engine/scene/behaviour.hpp"
#include "engine/scene/registry.hpp"
#include "engine/scene/scene.hpp"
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
    Resolver(Scene& scene, const SceneSources& sources, SceneProblems& problems) : scene_(scene), src_(sources), p_(problems) {}

    // Objects first, in the file's order; what names an object is wired once every name is known.
    void resolve(SceneDocument& doc) {
        scene_.camera.orthoSize = doc.camera.orthoSize;
        for (ObjectDoc& o : doc.objects) makeObject(o, scene_.root());
        scene_.indexNames();
        for (auto& p : behaviours_) wireFields(p);
        for (auto& l : listeners_) wireListener(l);
        for (auto& t : tracks_) wireTrack(t);
    }

private:
    void problem(const std::string& where, const std::string& what) { p_.add(where, what); }
    Color colour(const json& j, const std::string& where, const std::string& key, Color fallback) {
        return p_.colour(j, where, key, fallback);
    }

    void makeObject(ObjectDoc& d, SceneObject& parent) {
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
        if (d.image) checkPicture(d.image->picture, d.path);
        o.image = std::move(d.image);
        if (d.text && d.textKey)
            if (auto said = textOf(*d.textKey, d.path)) d.text->text = std::move(*said);
        o.text = std::move(d.text);
        o.button = std::move(d.button);
        o.toggle = std::move(d.toggle);
        o.slider = std::move(d.slider);
        o.collider = d.collider;
        o.body = d.body;
        o.line = d.line;
        if (o.button) listenTo(o, o.button->onClick, d.path);
        if (o.toggle) listenTo(o, o.toggle->onChange, d.path);
        for (const SoundSource& s : d.sounds) checkSound(s.clip, d.path);
        o.sounds = std::move(d.sounds);
        makeClips(d, o);
        for (BehaviourDoc& b : d.behaviours) makeBehaviour(b, o, d.path);
        for (ObjectDoc& c : d.children) makeObject(c, o);
    }

    // Scene data names files relative to the data folder and never leaves it.
    static bool staysInside(const std::string& relative) { return staysInsideGameFiles(relative); }

    void checkPicture(const std::string& picture, const std::string& where) {
        if (picture.empty()) return;
        if (!staysInside(picture)) {
            problem(where, "picture \"" + picture + "\" is outside the data folder (use a path inside " +
                               src_.dataDir.string() + ", without .. or a leading /)");
            return;
        }
        if (!src_.files->exists(picture)) problem(where, "picture \"" + picture + "\" not found in " + src_.dataDir.string());
        const auto ext = std::filesystem::path(picture).extension().string();
        if (ext != ".svg" && ext != ".png") problem(where, "picture \"" + picture + "\" must be .svg or .png");
    }

    // The text of `key` in the current language; with no strings file that is said once, not per key.
    std::optional<std::string> textOf(const std::string& key, const std::string& where) {
        auto it = src_.strings ? src_.strings->find(key) : decltype(src_.strings->end()){};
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

    void checkSound(const std::string& clip, const std::string& where) {
        if (clip.empty()) return;  // said when read
        const std::string folder = (src_.dataDir / "sounds").string();
        if (!staysInside(clip) || clip.find('/') != std::string::npos)
            problem(where, "sound \"" + clip + "\" must be a clip name in " + folder + ", not a path");
        else if (!src_.files->exists("sounds/" + clip + ".wav") && !src_.files->exists("sounds/" + clip + ".ogg"))
            problem(where, "sound \"" + clip + "\" not found in " + folder);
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
                    for (const ClipKey& k : track.keys) checkPicture(k.picture, where);
                std::stable_sort(track.keys.begin(), track.keys.end(), [](const ClipKey& a, const ClipKey& b) { return a.time < b.time; });
                tracks_.push_back({&o, &track, where});
            }
        }
    }

    void makeBehaviour(BehaviourDoc& b, SceneObject& o, const std::string& where) {
        const ClassInfo* info = src_.registry ? src_.registry->find(b.className) : nullptr;
        if (!info) {
            problem(where, "unknown behaviour class \"" + b.className + "\"");
            return;
        }
        Behaviour& made = o.addBehaviour(info->create());
        made.attach(o, *info);
        if (!b.fields.is_object()) {
            problem(where, b.className + ": \"fields\" must be an object");
            b.fields = json::object();
        }
        behaviours_.push_back({&o, &made, info, std::move(b.fields), where});
    }

    SceneObject* objectNamed(const std::string& name, const std::string& where, const std::string& what) {
        const size_t n = scene_.countNamed(name);
        if (n == 0) {
            problem(where, what + ": no object named '" + name + "'");
            return nullptr;
        }
        if (n > 1) {
            problem(where, what + ": the name '" + name + "' is used by " + std::to_string(n) + " objects");
            return nullptr;
        }
        return scene_.find(name);
    }

    // Where a field's problems are reported: the object, and "Class.field".
    struct FieldSite {
        const std::string& where;
        const std::string& what;
    };
    using FieldRead = std::optional<FieldValue>;

    // One reader per field kind. A value of the wrong JSON type is the problem `what + mustBe`
    // (for a required list or picture also when left out); `fits` null: `read` checks the type.
    // Left out, a field takes `leftOut`'s value when the kind has one, else its fallback, or stays
    // unwired if optional, or is `missing` (`mustBe` when null). Nothing read, nothing assigned.
    struct FieldReader {
        FieldKind kind;
        const char* mustBe;
        bool (*fits)(const json& v);
        FieldRead (*read)(Resolver& l, const FieldSpec& f, const json& v, const FieldSite& at);
        FieldRead (*leftOut)(Resolver& l, const FieldSpec& f, const FieldSite& at) = nullptr;
        const char* missing = nullptr;
    };

    static const std::vector<FieldReader>& fieldReaders() {
        static const auto isString = [](const json& v) { return v.is_string(); };
        static const auto isArray = [](const json& v) { return v.is_array(); };
        static const std::vector<FieldReader> list = {
            {FieldKind::Object, " must name an object", isString,
             [](Resolver& l, const FieldSpec& f, const json& v, const FieldSite& at) {
                 return l.namedObjectField(f, v.get<std::string>(), at);
             },
             // Left out, the object of the field's own name.
             [](Resolver& l, const FieldSpec& f, const FieldSite& at) -> FieldRead {
                 if (f.optional && l.scene_.countNamed(f.name) == 0) return std::nullopt;
                 return l.namedObjectField(f, f.name, at);
             }},
            {FieldKind::Objects, " must be an array of object names", isArray,
             [](Resolver& l, const FieldSpec& f, const json& v, const FieldSite& at) -> FieldRead {
                 std::vector<SceneObject*> objects;
                 bool ok = true;
                 for (const json& n : v) {
                     SceneObject* o = n.is_string() ? l.objectNamed(n.get<std::string>(), at.where, at.what) : nullptr;
                     if (!n.is_string()) l.problem(at.where, at.what + " must hold object names");
                     ok = ok && o;
                     objects.push_back(o);
                 }
                 if (!l.listsCount(f, v, "objects", at) || !ok) return std::nullopt;
                 return objects;
             }},
            {FieldKind::Picture, " must be a picture path", isString,
             [](Resolver& l, const FieldSpec&, const json& v, const FieldSite& at) -> FieldRead {
                 l.checkPicture(v.get<std::string>(), at.where);
                 return v.get<std::string>();
             }},
            {FieldKind::Pictures, " must be an array of picture paths", isArray,
             [](Resolver& l, const FieldSpec& f, const json& v, const FieldSite& at) -> FieldRead {
                 std::vector<std::string> pictures;
                 bool ok = true;
                 for (const json& n : v) {
                     if (!n.is_string()) {
                         l.problem(at.where, at.what + " must hold picture paths");
                         ok = false;
                         continue;
                     }
                     pictures.push_back(n.get<std::string>());
                     l.checkPicture(pictures.back(), at.where);
                 }
                 if (!l.listsCount(f, v, "pictures", at) || !ok) return std::nullopt;
                 return pictures;
             }},
            {FieldKind::String, " must be a string", isString,
             [](Resolver&, const FieldSpec&, const json& v, const FieldSite&) -> FieldRead { return v.get<std::string>(); },
             nullptr, " is missing"},
            {FieldKind::Number, " must be a number", [](const json& v) { return v.is_number(); },
             [](Resolver&, const FieldSpec&, const json& v, const FieldSite&) -> FieldRead { return v.get<float>(); }, nullptr,
             " is missing"},
            // The colour reader the object keys use, with its own message.
            {FieldKind::Colour, nullptr, nullptr,
             [](Resolver& l, const FieldSpec&, const json& v, const FieldSite& at) -> FieldRead {
                 return l.colour(v, at.where, at.what, {});
             },
             nullptr, " is missing"},
            {FieldKind::Handlers, " must be an array of \"Class.Handler\" names", isArray,
             [](Resolver& l, const FieldSpec&, const json& v, const FieldSite& at) -> FieldRead {
                 HandlerCalls calls;
                 bool ok = true;
                 for (const json& h : v) {
                     std::string why;
                     auto call = h.is_string() ? l.scene_.resolveHandler(h.get<std::string>(), why) : std::function<void()>{};
                     if (!h.is_string()) why = "must be a \"Class.Handler\" name";
                     if (!call) {
                         l.problem(at.where, at.what + ": " + (h.is_string() ? "\"" + h.get<std::string>() + "\": " : "") + why);
                         ok = false;
                     }
                     calls.push_back(std::move(call));
                 }
                 if (!ok) return std::nullopt;
                 return calls;
             },
             [](Resolver&, const FieldSpec&, const FieldSite&) -> FieldRead { return HandlerCalls{}; }},
            {FieldKind::BehaviourRef, " must name an object", isString,
             [](Resolver& l, const FieldSpec& f, const json& v, const FieldSite& at) -> FieldRead {
                 SceneObject* o = l.objectNamed(v.get<std::string>(), at.where, at.what);
                 if (!o) return std::nullopt;
                 for (const auto& b : o->behaviours())
                     if (b->classInfo().name == f.refClass) return b.get();
                 l.problem(at.where, at.what + ": object '" + o->name() + "' has no " + f.refClass);
                 return std::nullopt;
             },
             // Left out, the scene's only instance of the class.
             [](Resolver& l, const FieldSpec& f, const FieldSite& at) -> FieldRead {
                 auto all = l.scene_.instancesOf(f.refClass);
                 if (all.size() == 1) return all.front();
                 if (!f.optional)
                     l.problem(at.where, at.what + ": name the object with the " + f.refClass + " (the scene has " +
                                             std::to_string(all.size()) + ")");
                 return std::nullopt;
             }},
        };
        return list;
    }

    FieldRead namedObjectField(const FieldSpec& f, const std::string& ref, const FieldSite& at) {
        SceneObject* o = objectNamed(ref, at.where, at.what);
        if (!o) return std::nullopt;
        for (const Need& need : f.needs)
            if (!need.met(*o)) problem(at.where, at.what + ": object '" + ref + "' needs " + need.what);
        return o;
    }

    // A list field that must hold exactly `f.count` entries (0: any number).
    bool listsCount(const FieldSpec& f, const json& v, const char* things, const FieldSite& at) {
        if (!f.count || v.size() == f.count) return true;
        problem(at.where, at.what + " must list " + std::to_string(f.count) + " " + things + ", found " + std::to_string(v.size()));
        return false;
    }

    FieldRead readField(const FieldSpec& f, const json* v, const FieldSite& at) {
        const auto& readers = fieldReaders();
        const auto r = std::find_if(readers.begin(), readers.end(), [&f](const FieldReader& r) { return r.kind == f.kind; });
        if (r == readers.end()) throw std::logic_error("the scene loader has no reader for the field " + at.what);
        if (!v) {
            if (r->leftOut) return r->leftOut(*this, f, at);
            if (f.fallback) return *f.fallback;
            if (!f.optional) problem(at.where, at.what + (r->missing ? r->missing : r->mustBe));
            return std::nullopt;
        }
        if (r->fits && !r->fits(*v)) {
            problem(at.where, at.what + r->mustBe);
            return std::nullopt;
        }
        return r->read(*this, f, *v, at);
    }

    void wireFields(PendingBehaviour& p) {
        const std::string cls = p.info->name;
        for (auto it = p.fields.begin(); it != p.fields.end(); ++it)
            if (!p.info->field(it.key())) problem(p.where, cls + " has no field '" + it.key() + "'");
        for (const Need& need : p.info->needs)
            if (!need.met(*p.object)) problem(p.where, cls + " needs " + need.what + " on its object");
        for (const FieldSpec& f : p.info->fields) {
            const std::string what = cls + "." + f.name;
            const json* v = p.fields.contains(f.name) ? &p.fields[f.name] : nullptr;
            if (auto value = readField(f, v, {p.where, what})) f.assign(*p.behaviour, *value);
        }
    }

    void wireListener(PendingListener& l) {
        Listener& listener = (*l.list)[l.index];
        std::string why;
        listener.call = scene_.resolveHandler(listener.binding, why);
        if (!listener.call) problem(l.where, "\"" + listener.binding + "\": " + why);
    }

    void wireTrack(PendingTrack& t) {
        if (t.track->target.empty()) {
            t.track->resolved = t.owner;
            return;
        }
        t.track->resolved = t.owner->findDescendant(t.track->target);
        if (!t.track->resolved) problem(t.where, "track target '" + t.track->target + "' is not below this object");
        else if (t.track->property == ClipProperty::Picture && !t.track->resolved->image)
            problem(t.where, "track target '" + t.track->target + "' has no image for its picture keys");
    }

    Scene& scene_;
    const SceneSources& src_;
    SceneProblems& p_;
    std::vector<PendingBehaviour> behaviours_;
    std::vector<PendingListener> listeners_;
    std::vector<PendingTrack> tracks_;
    bool stringsMissingSaid_ = false;
};

}  // namespace

void resolveSceneDocument(SceneDocument& doc, Scene& scene, const SceneSources& sources, SceneProblems& problems) {
    Resolver(scene, sources, problems).resolve(doc);
}

}  // namespace engine
