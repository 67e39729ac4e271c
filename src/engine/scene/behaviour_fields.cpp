/*
 * Turns the JSON values of one behaviour into typed values and stores them through the setters its
 * class registered. A call goes from wire() to readField() for each declared field, which picks a
 * table entry by kind; that entry checks the value and resolves it against the scene or the data
 * folder. Bad scene data does not stop the work: it is added to the shared problem list, so one
 * load can report many mistakes. A reader's empty result means the setter is not called and the
 * member keeps its initial value.
 */
#include "engine/scene/behaviour_fields.hpp"

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>

#include "engine/scene/behaviour.hpp"
#include "engine/scene/registry.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_data_checks.hpp"

namespace engine {

using nlohmann::json;

namespace {

// Holds only references and lives for one call, so the readers can reach the scene, the file
// checks and the problem list through a single argument.
class FieldWiring {
public:
    FieldWiring(Scene& scene, DataFolderChecks& files, SceneProblems& problems) : scene_(scene), files_(files), p_(problems) {}

    // `info` must describe the real class of `behaviour`: setters made by ClassBuilder static_cast
    // to that class without a check.
    void wire(Behaviour& behaviour, SceneObject& object, const ClassInfo& info, const json& fields, const std::string& where) {
        const std::string cls = info.name;
        // The loop over declared fields below looks up only names the class knows, so a misspelt
        // key would go unnoticed without this pass over the given ones.
        for (auto it = fields.begin(); it != fields.end(); ++it)
            if (!info.field(it.key())) problem(where, cls + " has no field '" + it.key() + "'");
        for (const Need& need : info.needs)
            if (!need.met(object)) problem(where, cls + " needs " + need.what + " on its object");
        for (const FieldSpec& f : info.fields) {
            const std::string what = cls + "." + f.name;
            const auto given = fields.find(f.name);
            // Null stands for a key that is left out. A key given as JSON null is still a value,
            // so `"speed": null` fails the type check instead of taking the fallback.
            const json* v = given != fields.end() ? &*given : nullptr;
            if (auto value = readField(f, v, {where, what})) f.assign(behaviour, *value);
        }
    }

private:
    // Resolves a name only when exactly one object bears it. Counting comes before find() so that
    // a shared name is reported rather than silently tied to one of its bearers.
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
        FieldRead (*read)(FieldWiring& l, const FieldSpec& f, const json& v, const FieldSite& at);
        FieldRead (*leftOut)(FieldWiring& l, const FieldSpec& f, const FieldSite& at) = nullptr;
        const char* missing = nullptr;
    };

    // Built once, on first use. The readers capture nothing, which lets them be plain function
    // pointers, and so they receive the FieldWiring as `l`.
    static const std::vector<FieldReader>& fieldReaders() {
        static const auto isString = [](const json& v) { return v.is_string(); };
        static const auto isArray = [](const json& v) { return v.is_array(); };
        static const std::vector<FieldReader> list = {
            {FieldKind::Object, " must name an object", isString,
             [](FieldWiring& l, const FieldSpec& f, const json& v, const FieldSite& at) {
                 return l.namedObjectField(f, v.get<std::string>(), at);
             },
             // Left out, the object of the field's own name.
             [](FieldWiring& l, const FieldSpec& f, const FieldSite& at) -> FieldRead {
                 // Only a name with no bearer counts as left out here. If two objects share the
                 // field's name, even an optional field goes on and reports the ambiguity.
                 if (f.optional && l.scene_.countNamed(f.name) == 0) return std::nullopt;
                 return l.namedObjectField(f, f.name, at);
             }},
            {FieldKind::Objects, " must be an array of object names", isArray,
             [](FieldWiring& l, const FieldSpec& f, const json& v, const FieldSite& at) -> FieldRead {
                 std::vector<SceneObject*> objects;
                 bool ok = true;
                 for (const json& n : v) {
                     SceneObject* o = n.is_string() ? l.objectNamed(n.get<std::string>(), at.where, at.what) : nullptr;
                     if (!n.is_string()) l.problem(at.where, at.what + " must hold object names");
                     // A bad entry marks the list as failed but the loop continues, so each bad
                     // entry gets its own problem.
                     ok = ok && o;
                     objects.push_back(o);
                 }
                 // The count is tested first so that its problem is reported even when entries
                 // failed: with a count of 3, `["a", 5]` gives both the bad entry and "must list 3
                 // objects, found 2".
                 if (!l.listsCount(f, v, "objects", at) || !ok) return std::nullopt;
                 return objects;
             }},
            {FieldKind::Picture, " must be a picture path", isString,
             [](FieldWiring& l, const FieldSpec&, const json& v, const FieldSite& at) -> FieldRead {
                 // The check's outcome is not consulted here; the path is assigned either way.
                 l.files_.picture(v.get<std::string>(), at.where);
                 return v.get<std::string>();
             }},
            {FieldKind::Pictures, " must be an array of picture paths", isArray,
             [](FieldWiring& l, const FieldSpec& f, const json& v, const FieldSite& at) -> FieldRead {
                 std::vector<std::string> pictures;
                 bool ok = true;
                 for (const json& n : v) {
                     if (!n.is_string()) {
                         l.problem(at.where, at.what + " must hold picture paths");
                         ok = false;
                         continue;
                     }
                     pictures.push_back(n.get<std::string>());
                     l.files_.picture(pictures.back(), at.where);
                 }
                 // The count uses the JSON array's size, so entries skipped above as non-strings
                 // still count towards it.
                 if (!l.listsCount(f, v, "pictures", at) || !ok) return std::nullopt;
                 return pictures;
             }},
            {FieldKind::String, " must be a string", isString,
             [](FieldWiring&, const FieldSpec&, const json& v, const FieldSite&) -> FieldRead { return v.get<std::string>(); },
             nullptr, " is missing"},
            {FieldKind::Number, " must be a number", [](const json& v) { return v.is_number(); },
             [](FieldWiring&, const FieldSpec&, const json& v, const FieldSite&) -> FieldRead { return v.get<float>(); }, nullptr,
             " is missing"},
            // The colour reader the object keys use, with its own message.
            {FieldKind::Colour, nullptr, nullptr,
             [](FieldWiring& l, const FieldSpec&, const json& v, const FieldSite& at) -> FieldRead {
                 return l.p_.colour(v, at.where, at.what, {});
             },
             nullptr, " is missing"},
            {FieldKind::Handlers, " must be an array of \"Class.Handler\" names", isArray,
             [](FieldWiring& l, const FieldSpec&, const json& v, const FieldSite& at) -> FieldRead {
                 HandlerCalls calls;
                 bool ok = true;
                 for (const json& h : v) {
                     std::string why;
                     // A non-string entry gets an empty function, so it takes the same failure
                     // path as a name that does not resolve. One failure drops the whole list, and
                     // no empty function reaches the behaviour.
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
             [](FieldWiring&, const FieldSpec&, const FieldSite&) -> FieldRead { return HandlerCalls{}; }},
            {FieldKind::BehaviourRef, " must name an object", isString,
             [](FieldWiring& l, const FieldSpec& f, const json& v, const FieldSite& at) -> FieldRead {
                 SceneObject* o = l.objectNamed(v.get<std::string>(), at.where, at.what);
                 if (!o) return std::nullopt;
                 // Matches by registered class name and takes the first such behaviour on the
                 // object.
                 for (const auto& b : o->behaviours())
                     if (b->classInfo().name == f.refClass) return b.get();
                 l.problem(at.where, at.what + ": object '" + o->name() + "' has no " + f.refClass);
                 return std::nullopt;
             },
             // Left out, the scene's only instance of the class.
             [](FieldWiring& l, const FieldSpec& f, const FieldSite& at) -> FieldRead {
                 auto all = l.scene_.instancesOf(f.refClass);
                 if (all.size() == 1) return all.front();
                 // An optional reference stays unwired without a problem both when the scene has
                 // no instance and when it has several.
                 if (!f.optional)
                     l.problem(at.where, at.what + ": name the object with the " + f.refClass + " (the scene has " +
                                             std::to_string(all.size()) + ")");
                 return std::nullopt;
             }},
        };
        return list;
    }

    // Unmet needs are all reported, yet the object is still returned and assigned; only a name
    // that fails to resolve gives nothing.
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
        // Reached only if a FieldKind has no entry in the table. That is a mistake in the program,
        // not in the scene, so it throws instead of joining the problems.
        if (r == readers.end()) throw std::logic_error("the scene loader has no reader for the field " + at.what);
        if (!v) {
            // `leftOut` wins over a declared fallback, so a fallback has effect only for kinds
            // without that function, such as numbers and strings.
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

    void problem(const std::string& where, const std::string& what) { p_.add(where, what); }

    Scene& scene_;
    DataFolderChecks& files_;
    SceneProblems& p_;
};

}  // namespace

// Call this once the scene's objects and their behaviours exist, since references and handler
// names are resolved immediately against what the scene holds then.
void wireBehaviourFields(Behaviour& behaviour, SceneObject& object, const ClassInfo& info, const json& fields,
                         const std::string& where, Scene& scene, DataFolderChecks& files, SceneProblems& problems) {
    FieldWiring(scene, files, problems).wire(behaviour, object, info, fields, where);
}

}  // namespace engine
