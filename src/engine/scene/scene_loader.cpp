#include "engine/scene/scene_loader.hpp"

#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>

#include "engine/files/game_files.hpp"
#include "engine/scene/behaviour.hpp"
#include "engine/scene/registry.hpp"
#include "engine/scene/scene.hpp"

namespace engine {

using nlohmann::json;

namespace {

std::string joinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

/// Line and column (1-based) of a byte offset.
std::pair<size_t, size_t> lineColumn(const std::string& text, size_t byte) {
    size_t line = 1, col = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return {line, col};
}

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

class Loader {
public:
    Loader(const std::string& label, Scene& scene, const SceneSources& sources)
        : label_(label), scene_(scene), src_(sources) {}

    void load(const json& doc) {
        if (!doc.is_object()) {
            problem("", "the file must hold a JSON object with \"objects\"");
            return;
        }
        allowOnly(doc, "", {"objects", "camera"});
        if (doc.contains("camera")) {
            const json& cam = doc["camera"];
            allowOnly(cam, "camera", {"orthoSize"});
            if (!cam.is_object()) problem("", "\"camera\" must be an object");
            if (cam.contains("orthoSize")) scene_.camera.orthoSize = number(cam["orthoSize"], "camera", "orthoSize", 5);
            if (scene_.camera.orthoSize <= 0) {
                problem("", "camera \"orthoSize\" must be above 0");
                scene_.camera.orthoSize = 5;
            }
        }
        if (!doc.contains("objects") || !doc["objects"].is_array()) {
            problem("", "\"objects\" must be an array of objects");
            return;
        }
        for (const json& o : doc["objects"]) buildObject(o, scene_.root(), "");
        scene_.indexNames();
        for (auto& p : behaviours_) wireFields(p);
        for (auto& l : listeners_) wireListener(l);
        for (auto& t : tracks_) wireTrack(t);
    }

    std::vector<std::string> problems;

private:
    void problem(const std::string& where, const std::string& what) {
        problems.push_back(label_ + ": " + (where.empty() ? "" : "object '" + where + "': ") + what);
    }

    void allowOnly(const json& j, const std::string& where, std::initializer_list<const char*> keys) {
        if (!j.is_object()) return;
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            for (const char* k : keys) known = known || it.key() == k;
            if (!known) problem(where, "unknown key \"" + it.key() + "\"");
        }
    }

    float number(const json& j, const std::string& where, const std::string& key, float fallback) {
        if (!j.is_number()) {
            problem(where, "\"" + key + "\" must be a number");
            return fallback;
        }
        return j.get<float>();
    }
    bool boolean(const json& j, const std::string& where, const std::string& key, bool fallback) {
        if (!j.is_boolean()) {
            problem(where, "\"" + key + "\" must be true or false");
            return fallback;
        }
        return j.get<bool>();
    }
    std::string string(const json& j, const std::string& where, const std::string& key) {
        if (!j.is_string()) {
            problem(where, "\"" + key + "\" must be a string");
            return {};
        }
        return j.get<std::string>();
    }
    Color colour(const json& j, const std::string& where, const std::string& key, Color fallback) {
        if (j.is_string())
            if (auto c = Color::parse(j.get<std::string>())) return *c;
        problem(where, "\"" + key + "\" must be a colour \"#rrggbb\" or \"#rrggbbaa\"");
        return fallback;
    }
    Vec2 pair(const json& j, const std::string& where, const std::string& key) {
        if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) return {j[0].get<float>(), j[1].get<float>()};
        problem(where, "\"" + key + "\" must be [x, y]");
        return {};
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

    void listeners(const json& j, const std::string& where, const std::string& key, SceneObject& o,
                   std::vector<Listener>& into) {
        if (!j.is_array()) {
            problem(where, "\"" + key + "\" must be an array of \"Class.Handler\" names");
            return;
        }
        for (const json& h : j) {
            if (!h.is_string()) {
                problem(where, "\"" + key + "\" must hold strings");
                continue;
            }
            into.push_back({h.get<std::string>(), {}});
            listeners_.push_back({&o, &into, into.size() - 1, where});
        }
    }

    // One reader per key an object may hold, in the order they are read. Keys of the parts
    // (button, body, ...) must hold an object; the reader gets the key's value.
    struct ComponentReader {
        const char* key;
        bool part;
        void (*read)(Loader& l, const json& v, SceneObject& o, const std::string& where);
    };

    static const std::vector<ComponentReader>& componentReaders() {
        static const std::vector<ComponentReader> list = {
            {"rect", false,
             [](Loader& l, const json& r, SceneObject& o, const std::string& where) {
                 if (r.is_array() && r.size() == 4 && std::all_of(r.begin(), r.end(), [](const json& v) { return v.is_number(); }))
                     o.rect = {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
                 else
                     l.problem(where, "\"rect\" must be [x, y, width, height]");
             }},
            {"active", false,
             [](Loader& l, const json& v, SceneObject& o, const std::string& where) { o.setActive(l.boolean(v, where, "active", true)); }},
            {"saved", false,
             [](Loader& l, const json& v, SceneObject& o, const std::string& where) { o.saved = l.boolean(v, where, "saved", false); }},
            {"depth", false,
             [](Loader& l, const json& v, SceneObject& o, const std::string& where) { o.depth = l.number(v, where, "depth", 0); }},
            {"rotation", false,
             [](Loader& l, const json& v, SceneObject& o, const std::string& where) { o.rotation = l.number(v, where, "rotation", 0); }},
            {"scale", false,
             [](Loader& l, const json& v, SceneObject& o, const std::string& where) { o.scale = l.number(v, where, "scale", 1); }},
            {"tag", false,
             [](Loader& l, const json& v, SceneObject& o, const std::string& where) { o.tags.push_back(l.string(v, where, "tag")); }},
            {"tags", false,
             [](Loader& l, const json& v, SceneObject& o, const std::string& where) {
                 if (!v.is_array()) l.problem(where, "\"tags\" must be an array of strings");
                 else
                     for (const json& t : v) o.tags.push_back(l.string(t, where, "tags"));
             }},
            {"fill", false,
             [](Loader& l, const json& v, SceneObject& o, const std::string& where) { o.image = Image{"", l.colour(v, where, "fill", {}), true}; }},
            {"image", false, [](Loader& l, const json& v, SceneObject& o, const std::string& where) { l.buildImage(v, o, where); }},
            {"text", false, [](Loader& l, const json& v, SceneObject& o, const std::string& where) { l.buildText(v, o, where); }},
            {"button", true,
             [](Loader& l, const json& b, SceneObject& o, const std::string& where) {
                 l.allowOnly(b, where + " button", {"onClick", "interactable"});
                 o.button.emplace();
                 if (b.contains("interactable")) o.button->interactable = l.boolean(b["interactable"], where, "interactable", true);
                 if (b.contains("onClick")) l.listeners(b["onClick"], where, "onClick", o, o.button->onClick);
             }},
            {"toggle", true,
             [](Loader& l, const json& t, SceneObject& o, const std::string& where) {
                 l.allowOnly(t, where + " toggle", {"isOn", "group", "onChange", "interactable"});
                 o.toggle.emplace();
                 if (t.contains("isOn")) o.toggle->isOn = l.boolean(t["isOn"], where, "isOn", false);
                 if (t.contains("interactable")) o.toggle->interactable = l.boolean(t["interactable"], where, "interactable", true);
                 if (t.contains("group")) o.toggle->group = l.string(t["group"], where, "group");
                 if (t.contains("onChange")) l.listeners(t["onChange"], where, "onChange", o, o.toggle->onChange);
             }},
            {"slider", true,
             [](Loader& l, const json& s, SceneObject& o, const std::string& where) {
                 l.allowOnly(s, where + " slider", {"min", "max", "value", "interactable", "fill", "back"});
                 o.slider.emplace();
                 if (s.contains("min")) o.slider->min = l.number(s["min"], where, "min", 0);
                 if (s.contains("max")) o.slider->max = l.number(s["max"], where, "max", 1);
                 if (s.contains("value")) o.slider->value = l.number(s["value"], where, "value", 0);
                 if (s.contains("interactable")) o.slider->interactable = l.boolean(s["interactable"], where, "interactable", false);
                 if (s.contains("fill")) o.slider->fill = l.colour(s["fill"], where, "fill", o.slider->fill);
                 if (s.contains("back")) o.slider->back = l.colour(s["back"], where, "back", o.slider->back);
             }},
            {"collider", true, [](Loader& l, const json& v, SceneObject& o, const std::string& where) { l.buildCollider(v, o, where); }},
            {"body", true,
             [](Loader& l, const json& v, SceneObject& o, const std::string& where) {
                 l.allowOnly(v, where + " body", {});
                 o.body.emplace();
             }},
            {"line", true,
             [](Loader& l, const json& v, SceneObject& o, const std::string& where) {
                 l.allowOnly(v, where + " line", {"width", "color"});
                 o.line.emplace();
                 if (v.contains("width")) o.line->width = l.number(v["width"], where, "width", 8);
                 if (v.contains("color")) o.line->color = l.colour(v["color"], where, "color", o.line->color);
             }},
            {"sounds", false, [](Loader& l, const json& v, SceneObject& o, const std::string& where) { l.buildSounds(v, o, where); }},
            {"clips", false, [](Loader& l, const json& v, SceneObject& o, const std::string& where) { l.buildClips(v, o, where); }},
            {"behaviours", false,
             [](Loader& l, const json& v, SceneObject& o, const std::string& where) { l.buildBehaviours(v, o, where); }},
            {"children", false,
             [](Loader& l, const json& v, SceneObject& o, const std::string& where) {
                 if (!v.is_array()) l.problem(where, "\"children\" must be an array");
                 else
                     for (const json& c : v) l.buildObject(c, o, where);
             }},
        };
        return list;
    }

    void buildObject(const json& j, SceneObject& parent, const std::string& parentPath) {
        if (!j.is_object() || !j.contains("name") || !j["name"].is_string()) {
            problem(parentPath, "every object needs a \"name\" string");
            return;
        }
        const std::string name = j["name"].get<std::string>();
        const std::string where = parentPath.empty() ? name : parentPath + "/" + name;
        const auto& readers = componentReaders();
        for (auto it = j.begin(); it != j.end(); ++it) {
            const bool known = it.key() == "name" || it.key() == "note" ||
                               std::any_of(readers.begin(), readers.end(), [&it](const ComponentReader& r) { return it.key() == r.key; });
            if (!known) problem(where, "unknown key \"" + it.key() + "\"");
        }
        auto owned = std::make_unique<SceneObject>(name, scene_);
        SceneObject& o = parent.addChild(std::move(owned));

        // A rect left out fills the parent.
        o.rect = {0, 0, parent.rect.w > 0 ? parent.rect.w : kCanvasWidth, parent.rect.h > 0 ? parent.rect.h : kCanvasHeight};
        if (j.contains("fill") && j.contains("image")) problem(where, "use either \"fill\" or \"image\", not both");
        for (const ComponentReader& r : readers) {
            if (!j.contains(r.key)) continue;
            const json& v = j[r.key];
            if (r.part && !v.is_object()) problem(where, std::string("\"") + r.key + "\" must be an object");
            r.read(*this, v, o, where);
        }
    }

    void buildImage(const json& j, SceneObject& o, const std::string& where) {
        Image img;
        if (j.is_string()) {
            img.picture = j.get<std::string>();
        } else if (j.is_object()) {
            allowOnly(j, where + " image", {"picture", "color", "blocksPointer"});
            if (j.contains("picture")) img.picture = string(j["picture"], where, "picture");
            if (j.contains("color")) img.color = colour(j["color"], where, "color", img.color);
            if (j.contains("blocksPointer")) img.blocksPointer = boolean(j["blocksPointer"], where, "blocksPointer", true);
        } else {
            problem(where, "\"image\" must be a picture path or an object");
            return;
        }
        checkPicture(img.picture, where);
        o.image = img;
    }

    void buildText(const json& j, SceneObject& o, const std::string& where) {
        Text t;
        if (j.is_string()) {
            t.text = j.get<std::string>();
        } else if (j.is_object()) {
            allowOnly(j, where + " text", {"text", "key", "size", "color", "align"});
            if (j.contains("text")) t.text = string(j["text"], where, "text");
            if (j.contains("key")) {
                const std::string key = string(j["key"], where, "key");
                auto it = src_.strings ? src_.strings->find(key) : decltype(src_.strings->end()){};
                if (!src_.stringsMissing.empty() && (!src_.strings || it == src_.strings->end())) {
                    if (!stringsMissingSaid_) problem("", src_.stringsMissing);
                    stringsMissingSaid_ = true;
                } else if (!src_.strings || it == src_.strings->end()) {
                    problem(where, "text key \"" + key + "\" is missing from the strings");
                } else {
                    t.text = it->second;
                }
            }
            if (j.contains("size")) t.size = number(j["size"], where, "size", 48);
            if (j.contains("color")) t.color = colour(j["color"], where, "color", t.color);
            if (j.contains("align")) {
                const std::string a = string(j["align"], where, "align");
                if (a == "left") t.align = TextAlign::Left;
                else if (a == "centre" || a == "center") t.align = TextAlign::Centre;
                else if (a == "right") t.align = TextAlign::Right;
                else problem(where, "\"align\" must be left, centre or right");
            }
        } else {
            problem(where, "\"text\" must be a string or an object");
            return;
        }
        o.text = t;
    }

    void buildCollider(const json& j, SceneObject& o, const std::string& where) {
        allowOnly(j, where + " collider", {"shape", "size", "offset", "radius", "trigger"});
        Collider c;
        if (j.contains("shape")) {
            const std::string s = string(j["shape"], where, "shape");
            if (s == "circle") c.shape = ColliderShape::Circle;
            else if (s != "box") problem(where, "collider \"shape\" must be box or circle");
        }
        if (j.contains("size")) c.size = pair(j["size"], where, "size");
        if (j.contains("offset")) c.offset = pair(j["offset"], where, "offset");
        if (j.contains("radius")) c.radius = number(j["radius"], where, "radius", 0);
        if (j.contains("trigger")) c.trigger = boolean(j["trigger"], where, "trigger", false);
        o.collider = c;
    }

    void buildSounds(const json& j, SceneObject& o, const std::string& where) {
        if (!j.is_array()) {
            problem(where, "\"sounds\" must be an array");
            return;
        }
        for (const json& s : j) {
            SoundSource src;
            if (s.is_string()) {
                src.clip = s.get<std::string>();
            } else if (s.is_object()) {
                allowOnly(s, where + " sound", {"clip", "volume", "music"});
                if (s.contains("clip")) src.clip = string(s["clip"], where, "clip");
                if (s.contains("volume")) src.volume = number(s["volume"], where, "volume", 1);
                if (s.contains("music")) src.music = boolean(s["music"], where, "music", false);
            } else {
                problem(where, "each sound must be a clip name or an object");
                continue;
            }
            if (src.clip.empty()) problem(where, "a sound has no \"clip\"");
            else if (!staysInside(src.clip) || src.clip.find('/') != std::string::npos)
                problem(where, "sound \"" + src.clip + "\" must be a clip name in " + (src_.dataDir / "sounds").string() +
                                   ", not a path");
            else if (!soundExists(src.clip)) problem(where, "sound \"" + src.clip + "\" not found in " + (src_.dataDir / "sounds").string());
            o.sounds.push_back(src);
        }
    }

    bool soundExists(const std::string& clip) const {
        return src_.files->exists("sounds/" + clip + ".wav") || src_.files->exists("sounds/" + clip + ".ogg");
    }

    void buildClips(const json& j, SceneObject& o, const std::string& where) {
        if (!j.is_array()) {
            problem(where, "\"clips\" must be an array");
            return;
        }
        o.animator.clips.reserve(j.size());  // tracks are referred to by address below
        for (const json& c : j) {
            if (!c.is_object()) {
                problem(where, "each clip must be an object");
                continue;
            }
            allowOnly(c, where + " clip", {"name", "length", "loop", "tracks"});
            Clip clip;
            if (c.contains("name")) clip.name = string(c["name"], where, "name");
            else problem(where, "a clip has no \"name\"");
            if (c.contains("length")) clip.length = number(c["length"], where, "length", 1);
            if (c.contains("loop")) clip.loop = boolean(c["loop"], where, "loop", false);
            if (c.contains("tracks") && c["tracks"].is_array()) {
                for (const json& t : c["tracks"]) clip.tracks.push_back(buildTrack(t, where + " clip " + clip.name));
            } else {
                problem(where, "clip \"" + clip.name + "\" needs a \"tracks\" array");
            }
            o.animator.clips.push_back(std::move(clip));
        }
        for (auto& clip : o.animator.clips)
            for (auto& track : clip.tracks) tracks_.push_back({&o, &track, where + " clip " + clip.name});
    }

    ClipTrack buildTrack(const json& t, const std::string& where) {
        ClipTrack track;
        if (!t.is_object()) {
            problem(where, "each track must be an object");
            return track;
        }
        allowOnly(t, where, {"target", "property", "keys"});
        if (t.contains("target")) track.target = string(t["target"], where, "target");
        static const std::map<std::string, ClipProperty> kProps = {
            {"x", ClipProperty::X},         {"y", ClipProperty::Y},         {"scale", ClipProperty::Scale},
            {"rotation", ClipProperty::Rotation}, {"alpha", ClipProperty::Alpha}, {"color", ClipProperty::Tint},
            {"picture", ClipProperty::Picture}, {"shown", ClipProperty::Shown}};
        const std::string prop = t.contains("property") ? string(t["property"], where, "property") : "";
        auto it = kProps.find(prop);
        if (it == kProps.end()) {
            problem(where, "track \"property\" must be one of x, y, scale, rotation, alpha, color, picture, shown");
            return track;
        }
        track.property = it->second;
        if (!t.contains("keys") || !t["keys"].is_array() || t["keys"].empty()) {
            problem(where, "track needs \"keys\": [[time, value], ...]");
            return track;
        }
        for (const json& k : t["keys"]) {
            if (!k.is_array() || k.size() != 2 || !k[0].is_number()) {
                problem(where, "each key must be [time, value]");
                continue;
            }
            ClipKey key;
            key.time = k[0].get<float>();
            const json& v = k[1];
            switch (track.property) {
                case ClipProperty::Shown: key.shown = boolean(v, where, "keys", false); break;
                case ClipProperty::Picture:
                    key.picture = string(v, where, "keys");
                    checkPicture(key.picture, where);
                    break;
                case ClipProperty::Tint: key.color = colour(v, where, "keys", {}); break;
                default: key.number = number(v, where, "keys", 0); break;
            }
            track.keys.push_back(key);
        }
        std::stable_sort(track.keys.begin(), track.keys.end(), [](const ClipKey& a, const ClipKey& b) { return a.time < b.time; });
        return track;
    }

    void buildBehaviours(const json& j, SceneObject& o, const std::string& where) {
        if (!j.is_array()) {
            problem(where, "\"behaviours\" must be an array");
            return;
        }
        for (const json& b : j) {
            if (!b.is_object() || !b.contains("class") || !b["class"].is_string()) {
                problem(where, "each behaviour needs a \"class\" string");
                continue;
            }
            allowOnly(b, where, {"class", "fields"});
            const std::string cls = b["class"].get<std::string>();
            const ClassInfo* info = src_.registry ? src_.registry->find(cls) : nullptr;
            if (!info) {
                problem(where, "unknown behaviour class \"" + cls + "\"");
                continue;
            }
            Behaviour& made = o.addBehaviour(info->create());
            made.attach(o, *info);
            json fields = b.contains("fields") ? b["fields"] : json::object();
            if (!fields.is_object()) {
                problem(where, cls + ": \"fields\" must be an object");
                fields = json::object();
            }
            behaviours_.push_back({&o, &made, info, fields, where});
        }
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
        FieldRead (*read)(Loader& l, const FieldSpec& f, const json& v, const FieldSite& at);
        FieldRead (*leftOut)(Loader& l, const FieldSpec& f, const FieldSite& at) = nullptr;
        const char* missing = nullptr;
    };

    static const std::vector<FieldReader>& fieldReaders() {
        static const auto isString = [](const json& v) { return v.is_string(); };
        static const auto isArray = [](const json& v) { return v.is_array(); };
        static const std::vector<FieldReader> list = {
            {FieldKind::Object, " must name an object", isString,
             [](Loader& l, const FieldSpec& f, const json& v, const FieldSite& at) {
                 return l.namedObjectField(f, v.get<std::string>(), at);
             },
             // Left out, the object of the field's own name.
             [](Loader& l, const FieldSpec& f, const FieldSite& at) -> FieldRead {
                 if (f.optional && l.scene_.countNamed(f.name) == 0) return std::nullopt;
                 return l.namedObjectField(f, f.name, at);
             }},
            {FieldKind::Objects, " must be an array of object names", isArray,
             [](Loader& l, const FieldSpec& f, const json& v, const FieldSite& at) -> FieldRead {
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
             [](Loader& l, const FieldSpec&, const json& v, const FieldSite& at) -> FieldRead {
                 l.checkPicture(v.get<std::string>(), at.where);
                 return v.get<std::string>();
             }},
            {FieldKind::Pictures, " must be an array of picture paths", isArray,
             [](Loader& l, const FieldSpec& f, const json& v, const FieldSite& at) -> FieldRead {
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
             [](Loader&, const FieldSpec&, const json& v, const FieldSite&) -> FieldRead { return v.get<std::string>(); },
             nullptr, " is missing"},
            {FieldKind::Number, " must be a number", [](const json& v) { return v.is_number(); },
             [](Loader&, const FieldSpec&, const json& v, const FieldSite&) -> FieldRead { return v.get<float>(); }, nullptr,
             " is missing"},
            // The colour reader the object keys use, with its own message.
            {FieldKind::Colour, nullptr, nullptr,
             [](Loader& l, const FieldSpec&, const json& v, const FieldSite& at) -> FieldRead {
                 return l.colour(v, at.where, at.what, {});
             },
             nullptr, " is missing"},
            {FieldKind::Handlers, " must be an array of \"Class.Handler\" names", isArray,
             [](Loader& l, const FieldSpec&, const json& v, const FieldSite& at) -> FieldRead {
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
             [](Loader&, const FieldSpec&, const FieldSite&) -> FieldRead { return HandlerCalls{}; }},
            {FieldKind::BehaviourRef, " must name an object", isString,
             [](Loader& l, const FieldSpec& f, const json& v, const FieldSite& at) -> FieldRead {
                 SceneObject* o = l.objectNamed(v.get<std::string>(), at.where, at.what);
                 if (!o) return std::nullopt;
                 for (const auto& b : o->behaviours())
                     if (b->classInfo().name == f.refClass) return b.get();
                 l.problem(at.where, at.what + ": object '" + o->name() + "' has no " + f.refClass);
                 return std::nullopt;
             },
             // Left out, the scene's only instance of the class.
             [](Loader& l, const FieldSpec& f, const FieldSite& at) -> FieldRead {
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

    std::string label_;
    Scene& scene_;
    const SceneSources& src_;
    std::vector<PendingBehaviour> behaviours_;
    std::vector<PendingListener> listeners_;
    std::vector<PendingTrack> tracks_;
    bool stringsMissingSaid_ = false;
};

}  // namespace

SceneError::SceneError(std::vector<std::string> problems)
    : std::runtime_error(joinLines(problems)), problems_(std::move(problems)) {}

std::unique_ptr<Scene> loadSceneText(const std::string& text, const std::string& label, const std::string& name,
                                     SceneServices& services, const SceneSources& sources) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        const auto [line, col] = lineColumn(text, e.byte > 0 ? e.byte - 1 : 0);
        std::string what = e.what();
        // nlohmann's message starts with "[json.exception.parse_error.101] parse error at line..., column...: ".
        if (auto colon = what.find(": ", what.find("parse error")); colon != std::string::npos) what = what.substr(colon + 2);
        if (what.rfind("syntax error", 0) != 0) what = "syntax error: " + what;
        throw SceneError({label + ":" + std::to_string(line) + ":" + std::to_string(col) + ": " + what});
    } catch (const json::exception& e) {
        // Valid syntax the reader cannot hold, such as a number like 1e999.
        std::string what = e.what();
        if (auto end = what.find("] "); what.rfind("[json.exception.", 0) == 0 && end != std::string::npos) what = what.substr(end + 2);
        if (what.size() > 120) what = what.substr(0, 120) + "...";
        throw SceneError({label + ": cannot be read: " + what});
    }
    auto scene = std::make_unique<Scene>(name, services);
    Loader loader(label, *scene, sources);
    loader.load(doc);
    if (!loader.problems.empty()) throw SceneError(std::move(loader.problems));
    return scene;
}

std::unique_ptr<Scene> loadSceneFile(const std::string& path, const std::string& name, SceneServices& services, const SceneSources& sources) {
    std::string text, why;
    if (!sources.files->read(path, text, why, kMaxSceneBytes)) throw SceneError({why});
    return loadSceneText(text, sources.files->describe(path), name, services, sources);
}

}  // namespace engine
