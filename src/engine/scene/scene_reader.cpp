/*
 * Parses scene text as JSON and copies it into a SceneDocument, checking the shape of the values
 * but not whether the names in them exist. readSceneDocument throws at once when the text does not
 * parse; after that, problems go to the shared list and reading continues with substitutes. Reader
 * walks the tree by recursion: readObjects calls readObject for each element, which runs a table
 * of key readers, and the entry for children calls readObjects again. The table's order, not the
 * file's, fixes the order in which an object's parts are read.
 */
#include "engine/scene/scene_document.hpp"

#include <algorithm>
#include <map>
#include <utility>

#include "engine/scene/scene_loader.hpp"

namespace engine {

using nlohmann::json;

namespace {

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

// Fills a document from parsed JSON. What it keeps is copied out, so the document does not depend
// on the JSON afterwards.
class Reader {
public:
    explicit Reader(SceneProblems& problems) : p_(problems) {}

    SceneDocument read(const json& doc) {
        SceneDocument out;
        if (!doc.is_object()) {
            p_.add("", "the file must hold a JSON object with \"objects\"");
            return out;
        }
        p_.allowOnly(doc, "", {"objects", "camera"});
        if (doc.contains("camera")) {
            const json& cam = doc["camera"];
            p_.allowOnly(cam, "camera", {"orthoSize"});
            if (!cam.is_object()) p_.add("", "\"camera\" must be an object");
            if (cam.contains("orthoSize")) out.camera.orthoSize = p_.number(cam["orthoSize"], "camera", "orthoSize", 5);
            // Resolving still runs on a document with problems, so the size is put back to a
            // positive value: -2 adds a problem and becomes 5.
            if (out.camera.orthoSize <= 0) {
                p_.add("", "camera \"orthoSize\" must be above 0");
                out.camera.orthoSize = 5;
            }
        }
        if (!doc.contains("objects") || !doc["objects"].is_array()) {
            p_.add("", "\"objects\" must be an array of objects");
            return out;
        }
        readObjects(doc["objects"], out.objects, "");
        return out;
    }

private:
    // An element that cannot be read is left out with its whole subtree while its siblings are
    // still read, so the result may be shorter than the list.
    void readObjects(const json& list, std::vector<ObjectDoc>& into, const std::string& parentPath) {
        into.reserve(list.size());
        for (const json& o : list)
            if (auto made = readObject(o, parentPath)) into.push_back(std::move(*made));
    }

    // Checks only that the names are strings, not that such a handler exists. A bad element is
    // skipped and the rest are kept.
    void listeners(const json& j, const std::string& where, const std::string& key, std::vector<Listener>& into) {
        if (!j.is_array()) {
            p_.add(where, "\"" + key + "\" must be an array of \"Class.Handler\" names");
            return;
        }
        for (const json& h : j) {
            if (!h.is_string()) {
                p_.add(where, "\"" + key + "\" must hold strings");
                continue;
            }
            into.push_back({h.get<std::string>(), {}});
        }
    }

    // One reader per key an object may hold, in the order they are read. Keys of the parts
    // (button, body, ...) must hold an object; the reader gets the key's value.
    struct KeyReader {
        const char* key;
        bool part;
        // A plain function pointer, so the table's lambdas capture nothing and reach the reader
        // through r.
        void (*read)(Reader& r, const json& v, ObjectDoc& o);
    };

    // Built on the first call and shared by every Reader. The unknown-key check in readObject uses
    // this same list, so an entry here also makes its key known. Order matters where two entries
    // write one field: tag is pushed before tags, and image comes after fill.
    static const std::vector<KeyReader>& keyReaders() {
        static const std::vector<KeyReader> list = {
            {"rect", false,
             [](Reader& r, const json& v, ObjectDoc& o) {
                 // The tests run left to right, so elements are touched only in an array of four.
                 // A bad rect leaves the optional empty, as if the key were absent.
                 if (v.is_array() && v.size() == 4 && std::all_of(v.begin(), v.end(), [](const json& n) { return n.is_number(); }))
                     o.rect = Rect{v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()};
                 else
                     r.p_.add(o.path, "\"rect\" must be [x, y, width, height]");
             }},
            {"active", false, [](Reader& r, const json& v, ObjectDoc& o) { o.active = r.p_.boolean(v, o.path, "active", true); }},
            {"saved", false, [](Reader& r, const json& v, ObjectDoc& o) { o.saved = r.p_.boolean(v, o.path, "saved", false); }},
            {"depth", false, [](Reader& r, const json& v, ObjectDoc& o) { o.depth = r.p_.number(v, o.path, "depth", 0); }},
            {"rotation", false, [](Reader& r, const json& v, ObjectDoc& o) { o.rotation = r.p_.number(v, o.path, "rotation", 0); }},
            {"scale", false, [](Reader& r, const json& v, ObjectDoc& o) { o.scale = r.p_.number(v, o.path, "scale", 1); }},
            {"tag", false, [](Reader& r, const json& v, ObjectDoc& o) { o.tags.push_back(r.p_.string(v, o.path, "tag")); }},
            {"tags", false,
             [](Reader& r, const json& v, ObjectDoc& o) {
                 if (!v.is_array()) r.p_.add(o.path, "\"tags\" must be an array of strings");
                 else
                     for (const json& t : v) o.tags.push_back(r.p_.string(t, o.path, "tags"));
             }},
            {"fill", false,
             [](Reader& r, const json& v, ObjectDoc& o) { o.image = Image{"", r.p_.colour(v, o.path, "fill", {}), true}; }},
            {"image", false, [](Reader& r, const json& v, ObjectDoc& o) { r.readImage(v, o); }},
            {"text", false, [](Reader& r, const json& v, ObjectDoc& o) { r.readText(v, o); }},
            {"button", true,
             [](Reader& r, const json& b, ObjectDoc& o) {
                 // The suffix shows in the message where the key sits, as in object 'menu/play
                 // button'. The value checks below use the bare path.
                 r.p_.allowOnly(b, o.path + " button", {"onClick", "interactable"});
                 // Created before its keys are read, so "button": {} is enough for a button with
                 // default values.
                 o.button.emplace();
                 // An absent key keeps the default of the struct; the last argument counts only
                 // for a value of the wrong type.
                 if (b.contains("interactable")) o.button->interactable = r.p_.boolean(b["interactable"], o.path, "interactable", true);
                 if (b.contains("onClick")) r.listeners(b["onClick"], o.path, "onClick", o.button->onClick);
             }},
            {"toggle", true,
             [](Reader& r, const json& t, ObjectDoc& o) {
                 r.p_.allowOnly(t, o.path + " toggle", {"isOn", "group", "onChange", "interactable"});
                 o.toggle.emplace();
                 if (t.contains("isOn")) o.toggle->isOn = r.p_.boolean(t["isOn"], o.path, "isOn", false);
                 if (t.contains("interactable")) o.toggle->interactable = r.p_.boolean(t["interactable"], o.path, "interactable", true);
                 if (t.contains("group")) o.toggle->group = r.p_.string(t["group"], o.path, "group");
                 if (t.contains("onChange")) r.listeners(t["onChange"], o.path, "onChange", o.toggle->onChange);
             }},
            {"slider", true,
             [](Reader& r, const json& s, ObjectDoc& o) {
                 r.p_.allowOnly(s, o.path + " slider", {"min", "max", "value", "interactable", "fill", "back"});
                 o.slider.emplace();
                 if (s.contains("min")) o.slider->min = r.p_.number(s["min"], o.path, "min", 0);
                 if (s.contains("max")) o.slider->max = r.p_.number(s["max"], o.path, "max", 1);
                 if (s.contains("value")) o.slider->value = r.p_.number(s["value"], o.path, "value", 0);
                 if (s.contains("interactable")) o.slider->interactable = r.p_.boolean(s["interactable"], o.path, "interactable", false);
                 if (s.contains("fill")) o.slider->fill = r.p_.colour(s["fill"], o.path, "fill", o.slider->fill);
                 if (s.contains("back")) o.slider->back = r.p_.colour(s["back"], o.path, "back", o.slider->back);
             }},
            {"collider", true, [](Reader& r, const json& v, ObjectDoc& o) { r.readCollider(v, o); }},
            {"body", true,
             [](Reader& r, const json& v, ObjectDoc& o) {
                 // No key is accepted inside: "body": {} is the whole form, and its presence alone
                 // creates the body.
                 r.p_.allowOnly(v, o.path + " body", {});
                 o.body.emplace();
             }},
            {"line", true,
             [](Reader& r, const json& v, ObjectDoc& o) {
                 r.p_.allowOnly(v, o.path + " line", {"width", "color"});
                 o.line.emplace();
                 if (v.contains("width")) o.line->width = r.p_.number(v["width"], o.path, "width", 8);
                 if (v.contains("color")) o.line->color = r.p_.colour(v["color"], o.path, "color", o.line->color);
             }},
            {"sounds", false, [](Reader& r, const json& v, ObjectDoc& o) { r.readSounds(v, o); }},
            {"clips", false, [](Reader& r, const json& v, ObjectDoc& o) { r.readClips(v, o); }},
            {"behaviours", false, [](Reader& r, const json& v, ObjectDoc& o) { r.readBehaviours(v, o); }},
            {"children", false,
             [](Reader& r, const json& v, ObjectDoc& o) {
                 // This object's path becomes the parent path below, so a handle inside room/door
                 // gets the path room/door/handle.
                 if (!v.is_array()) r.p_.add(o.path, "\"children\" must be an array");
                 else
                     r.readObjects(v, o.children, o.path);
             }},
        };
        return list;
    }

    // Works in two passes: first the object's keys are checked against the known ones, then the
    // table is run over those that are present.
    std::optional<ObjectDoc> readObject(const json& j, const std::string& parentPath) {
        if (!j.is_object() || !j.contains("name") || !j["name"].is_string()) {
            // A nameless object has no path of its own, so the problem is put down to its parent,
            // or at the top level to the file alone.
            p_.add(parentPath, "every object needs a \"name\" string");
            return std::nullopt;
        }
        ObjectDoc o;
        o.name = j["name"].get<std::string>();
        o.path = parentPath.empty() ? o.name : parentPath + "/" + o.name;
        const auto& readers = keyReaders();
        // json keeps its keys sorted, so unknown keys are reported in sorted order, whatever the
        // file's order.
        for (auto it = j.begin(); it != j.end(); ++it) {
            // "name" was read above and "note" is accepted but not kept, so neither has an entry
            // in the table.
            const bool known = it.key() == "name" || it.key() == "note" ||
                               std::any_of(readers.begin(), readers.end(), [&it](const KeyReader& r) { return it.key() == r.key; });
            if (!known) p_.add(o.path, "unknown key \"" + it.key() + "\"");
        }
        // Both keys write o.image, and the later entry, image, would silently replace the fill.
        if (j.contains("fill") && j.contains("image")) p_.add(o.path, "use either \"fill\" or \"image\", not both");
        for (const KeyReader& r : readers) {
            if (!j.contains(r.key)) continue;
            const json& v = j[r.key];
            // There is no skip after this problem: a part's reader finds no keys in such a value
            // and just creates the part with defaults.
            if (r.part && !v.is_object()) p_.add(o.path, std::string("\"") + r.key + "\" must be an object");
            r.read(*this, v, o);
        }
        return o;
    }

    // Built aside and stored at the end, so a value of the wrong kind leaves o.image as it was. A
    // bare string stands for an object with just "picture".
    void readImage(const json& j, ObjectDoc& o) {
        Image img;
        if (j.is_string()) {
            img.picture = j.get<std::string>();
        } else if (j.is_object()) {
            p_.allowOnly(j, o.path + " image", {"picture", "color", "blocksPointer"});
            if (j.contains("picture")) img.picture = p_.string(j["picture"], o.path, "picture");
            if (j.contains("color")) img.color = p_.colour(j["color"], o.path, "color", img.color);
            if (j.contains("blocksPointer")) img.blocksPointer = p_.boolean(j["blocksPointer"], o.path, "blocksPointer", true);
        } else {
            p_.add(o.path, "\"image\" must be a picture path or an object");
            return;
        }
        o.image = img;
    }

    // Takes a bare string or an object. The key goes into o.textKey beside the text, so an object
    // may give both and neither replaces the other here.
    void readText(const json& j, ObjectDoc& o) {
        Text t;
        if (j.is_string()) {
            t.text = j.get<std::string>();
        } else if (j.is_object()) {
            p_.allowOnly(j, o.path + " text", {"text", "key", "size", "color", "align"});
            if (j.contains("text")) t.text = p_.string(j["text"], o.path, "text");
            if (j.contains("key")) o.textKey = p_.string(j["key"], o.path, "key");
            if (j.contains("size")) t.size = p_.number(j["size"], o.path, "size", 48);
            if (j.contains("color")) t.color = p_.colour(j["color"], o.path, "color", t.color);
            if (j.contains("align")) {
                const std::string a = p_.string(j["align"], o.path, "align");
                // A value that is no string arrives here as an empty one and falls to the last
                // branch, giving two problems: the wrong type and the unknown name.
                if (a == "left") t.align = TextAlign::Left;
                else if (a == "centre" || a == "center") t.align = TextAlign::Centre;
                else if (a == "right") t.align = TextAlign::Right;
                else p_.add(o.path, "\"align\" must be left, centre or right");
            }
        } else {
            p_.add(o.path, "\"text\" must be a string or an object");
            return;
        }
        o.text = t;
    }

    void readCollider(const json& j, ObjectDoc& o) {
        const std::string& where = o.path;
        p_.allowOnly(j, where + " collider", {"shape", "size", "offset", "radius", "trigger"});
        Collider c;
        if (j.contains("shape")) {
            const std::string s = p_.string(j["shape"], where, "shape");
            // "box" sets nothing and keeps the shape a Collider starts with, so changing that
            // default would change what "box" means.
            if (s == "circle") c.shape = ColliderShape::Circle;
            else if (s != "box") p_.add(where, "collider \"shape\" must be box or circle");
        }
        if (j.contains("size")) c.size = p_.pair(j["size"], where, "size");
        if (j.contains("offset")) c.offset = p_.pair(j["offset"], where, "offset");
        if (j.contains("radius")) c.radius = p_.number(j["radius"], where, "radius", 0);
        if (j.contains("trigger")) c.trigger = p_.boolean(j["trigger"], where, "trigger", false);
        o.collider = c;
    }

    void readSounds(const json& j, ObjectDoc& o) {
        if (!j.is_array()) {
            p_.add(o.path, "\"sounds\" must be an array");
            return;
        }
        for (const json& s : j) {
            SoundSource src;
            if (s.is_string()) {
                src.clip = s.get<std::string>();
            } else if (s.is_object()) {
                p_.allowOnly(s, o.path + " sound", {"clip", "volume", "music"});
                if (s.contains("clip")) src.clip = p_.string(s["clip"], o.path, "clip");
                if (s.contains("volume")) src.volume = p_.number(s["volume"], o.path, "volume", 1);
                if (s.contains("music")) src.music = p_.boolean(s["music"], o.path, "music", false);
            } else {
                p_.add(o.path, "each sound must be a clip name or an object");
                continue;
            }
            // Must be reported here, because DataFolderChecks::sound passes over empty names. A
            // "clip" of the wrong type comes through as empty and so adds this problem after its
            // own.
            if (src.clip.empty()) p_.add(o.path, "a sound has no \"clip\"");
            o.sounds.push_back(src);
        }
    }

    void readClips(const json& j, ObjectDoc& o) {
        if (!j.is_array()) {
            p_.add(o.path, "\"clips\" must be an array");
            return;
        }
        for (const json& c : j) {
            if (!c.is_object()) {
                p_.add(o.path, "each clip must be an object");
                continue;
            }
            p_.allowOnly(c, o.path + " clip", {"name", "length", "loop", "tracks"});
            Clip clip;
            // Read before the tracks, whose messages contain the name, as in object 'room/door
            // clip open'.
            if (c.contains("name")) clip.name = p_.string(c["name"], o.path, "name");
            else p_.add(o.path, "a clip has no \"name\"");
            if (c.contains("length")) clip.length = p_.number(c["length"], o.path, "length", 1);
            if (c.contains("loop")) clip.loop = p_.boolean(c["loop"], o.path, "loop", false);
            if (c.contains("tracks") && c["tracks"].is_array()) {
                for (const json& t : c["tracks"]) clip.tracks.push_back(readTrack(t, o.path + " clip " + clip.name));
            } else {
                p_.add(o.path, "clip \"" + clip.name + "\" needs a \"tracks\" array");
            }
            o.clips.push_back(std::move(clip));
        }
    }

    // Returns a track in every case, filled as far as reading got; an early return has already
    // added the problem that makes the load fail.
    ClipTrack readTrack(const json& t, const std::string& where) {
        ClipTrack track;
        if (!t.is_object()) {
            p_.add(where, "each track must be an object");
            return track;
        }
        p_.allowOnly(t, where, {"target", "property", "keys"});
        if (t.contains("target")) track.target = p_.string(t["target"], where, "target");
        static const std::map<std::string, ClipProperty> kProps = {
            {"x", ClipProperty::X},         {"y", ClipProperty::Y},         {"scale", ClipProperty::Scale},
            {"rotation", ClipProperty::Rotation}, {"alpha", ClipProperty::Alpha}, {"color", ClipProperty::Tint},
            {"picture", ClipProperty::Picture}, {"shown", ClipProperty::Shown}};
        // A missing property becomes an empty string, which the map does not hold, so it ends in
        // the same problem as an unknown name.
        const std::string prop = t.contains("property") ? p_.string(t["property"], where, "property") : "";
        auto it = kProps.find(prop);
        if (it == kProps.end()) {
            p_.add(where, "track \"property\" must be one of x, y, scale, rotation, alpha, color, picture, shown");
            return track;
        }
        // Set before the keys are read, because the switch below picks the kind of value by it.
        track.property = it->second;
        if (!t.contains("keys") || !t["keys"].is_array() || t["keys"].empty()) {
            p_.add(where, "track needs \"keys\": [[time, value], ...]");
            return track;
        }
        for (const json& k : t["keys"]) {
            if (!k.is_array() || k.size() != 2 || !k[0].is_number()) {
                p_.add(where, "each key must be [time, value]");
                continue;
            }
            ClipKey key;
            key.time = k[0].get<float>();
            const json& v = k[1];
            // The value lands in one field of the key: [0.5, "#ff0000"] in a color track sets time
            // to 0.5 and color to red, and leaves the other fields at their defaults.
            switch (track.property) {
                case ClipProperty::Shown: key.shown = p_.boolean(v, where, "keys", false); break;
                case ClipProperty::Picture: key.picture = p_.string(v, where, "keys"); break;
                case ClipProperty::Tint: key.color = p_.colour(v, where, "keys", {}); break;
                default: key.number = p_.number(v, where, "keys", 0); break;
            }
            track.keys.push_back(key);
        }
        return track;  // sorted once its pictures are checked, so they are named in the file's order
    }

    void readBehaviours(const json& j, ObjectDoc& o) {
        if (!j.is_array()) {
            p_.add(o.path, "\"behaviours\" must be an array");
            return;
        }
        for (const json& b : j) {
            if (!b.is_object() || !b.contains("class") || !b["class"].is_string()) {
                p_.add(o.path, "each behaviour needs a \"class\" string");
                continue;
            }
            p_.allowOnly(b, o.path, {"class", "fields"});
            // The fields are copied unchecked, whatever their kind; when left out they become an
            // empty object, so there is a value either way.
            o.behaviours.push_back({b["class"].get<std::string>(), b.contains("fields") ? b["fields"] : json::object()});
        }
    }

    SceneProblems& p_;
};

}  // namespace

// A parse failure ends the reading, since there is no document to go on with: the SceneError
// carries that one message and nothing is added to problems.
SceneDocument readSceneDocument(const std::string& text, SceneProblems& problems) {
    const std::string& label = problems.label();
    json doc;
    // parse_error derives from json::exception, so its catch must come first or the position would
    // be lost.
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        // e.byte counts from 1 and lineColumn from 0; the test keeps a 0 from wrapping round to a
        // huge offset.
        const auto [line, col] = lineColumn(text, e.byte > 0 ? e.byte - 1 : 0);
        // The library's prefix is cut, position included, as our own goes in front. The search
        // starts at "parse error" with a space, which skips the bracketed tag with its underscore.
        std::string what = e.what();
        // nlohmann's message starts with "[json.exception.parse_error.101] parse error at line..., column...: ".
        if (auto colon = what.find(": ", what.find("parse error")); colon != std::string::npos) what = what.substr(colon + 2);
        if (what.rfind("syntax error", 0) != 0) what = "syntax error: " + what;
        throw SceneError({label + ":" + std::to_string(line) + ":" + std::to_string(col) + ": " + what});
    } catch (const json::exception& e) {
        // Valid syntax the reader cannot hold, such as a number like 1e999.
        std::string what = e.what();
        if (auto end = what.find("] "); what.rfind("[json.exception.", 0) == 0 && end != std::string::npos) what = what.substr(end + 2);
        // The message may quote the offending number, which can be long, so at most 120 characters
        // are kept, plus the dots.
        if (what.size() > 120) what = what.substr(0, 120) + "...";
        throw SceneError({label + ": cannot be read: " + what});
    }
    return Reader(problems).read(doc);
}

}  // namespace engine
