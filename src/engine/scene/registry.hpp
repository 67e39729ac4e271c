#pragma once
// Behaviour classes register here by name: how to make one, the fields the
// scene file fills, and the handlers and sequences reachable by name.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/behaviour.hpp"

namespace engine {

class SceneObject;

/// Something a behaviour needs of an object, its own or one a field names (a
/// button, a body, twenty sound sources). The loader checks every need and
/// lists the unmet ones with the scene's other problems.
struct Need {
    std::string what;  // read after "needs": "a button", "20 sound sources"
    std::function<bool(const SceneObject&)> met;
};

/// The needs behaviours declare most (scene/needs.cpp).
namespace needs {
Need button();
Need toggle();
Need slider();
Need text();
Need image();
Need collider();
Need body();
Need line();
Need sounds(size_t count);
}  // namespace needs

enum class FieldKind { Object, Objects, Picture, Pictures, Number, Colour, String, BehaviourRef, Handlers };

/// What the loader resolved for one field, by kind: an object, objects, a picture path or
/// string, picture paths, a number, a colour, a behaviour, resolved "Class.Handler" bindings.
using HandlerCalls = std::vector<std::function<void()>>;
using FieldValue = std::variant<SceneObject*, std::vector<SceneObject*>, std::string, std::vector<std::string>, float, Color,
                                Behaviour*, HandlerCalls>;

struct FieldSpec {
    std::string name;
    FieldKind kind = FieldKind::Object;
    bool optional = false;            // may be left out of the scene file
    std::string refClass;             // BehaviourRef: the class referred to
    std::optional<FieldValue> fallback;  // value when left out (numbers, colours)
    size_t count = 0;                 // Objects / Pictures: the number required, 0 for any
    std::vector<Need> needs;          // Object: what the named object must have
    std::function<void(Behaviour&, const FieldValue&)> assign;
};

struct ClassInfo {
    std::string name;
    std::function<std::unique_ptr<Behaviour>()> create;
    std::vector<FieldSpec> fields;
    std::vector<Need> needs;  // what the behaviour's own object must have
    std::map<std::string, std::function<void(Behaviour&)>, std::less<>> handlers;
    std::map<std::string, std::function<Task(Behaviour&)>, std::less<>> sequences;

    [[nodiscard]] const FieldSpec* field(std::string_view n) const {
        for (const auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
};

/// Typed helper to describe a class T.
template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    /// A reference to a scene object. When the scene file leaves it out, the
    /// object of the same name is used.
    ClassBuilder& object(std::string name, SceneObject* T::*member) {
        return add(std::move(name), FieldKind::Object,
                   [member](T& t, const FieldValue& v) { t.*member = std::get<SceneObject*>(v); });
    }
    /// A scene object reference that may be left unwired (stays nullptr).
    ClassBuilder& optionalObject(std::string name, SceneObject* T::*member) {
        object(std::move(name), member);
        info_.fields.back().optional = true;
        return *this;
    }
    /// A reference kept in a name-keyed table instead of a member.
    ClassBuilder& namedObject(std::string name, std::function<void(T&, SceneObject*)> store) {
        return add(std::move(name), FieldKind::Object,
                   [store](T& t, const FieldValue& v) { store(t, std::get<SceneObject*>(v)); });
    }
    /// Fields declared from a table, each kept where `store` puts it: may be left out.
    ClassBuilder& optionalObject(std::string name, std::function<void(T&, SceneObject*)> store) {
        namedObject(std::move(name), std::move(store));
        info_.fields.back().optional = true;
        return *this;
    }
    ClassBuilder& optionalPicture(std::string name, std::function<void(T&, const std::string&)> store) {
        add(std::move(name), FieldKind::Picture, [store](T& t, const FieldValue& v) { store(t, std::get<std::string>(v)); });
        info_.fields.back().optional = true;
        return *this;
    }
    ClassBuilder& string(std::string name, std::function<void(T&, const std::string&)> store, std::string fallback) {
        add(std::move(name), FieldKind::String, [store](T& t, const FieldValue& v) { store(t, std::get<std::string>(v)); });
        info_.fields.back().fallback = FieldValue(std::move(fallback));
        return *this;
    }
    ClassBuilder& objects(std::string name, std::vector<SceneObject*> T::*member) {
        return add(std::move(name), FieldKind::Objects,
                   [member](T& t, const FieldValue& v) { t.*member = std::get<std::vector<SceneObject*>>(v); });
    }
    /// A list of objects kept in a name-keyed table; `count` > 0 requires exactly that many.
    ClassBuilder& namedObjects(std::string name, std::function<void(T&, const std::vector<SceneObject*>&)> store, size_t count = 0) {
        add(std::move(name), FieldKind::Objects,
            [store](T& t, const FieldValue& v) { store(t, std::get<std::vector<SceneObject*>>(v)); });
        info_.fields.back().count = count;
        return *this;
    }
    ClassBuilder& namedPictures(std::string name, std::function<void(T&, const std::vector<std::string>&)> store, size_t count = 0) {
        add(std::move(name), FieldKind::Pictures,
            [store](T& t, const FieldValue& v) { store(t, std::get<std::vector<std::string>>(v)); });
        info_.fields.back().count = count;
        return *this;
    }
    /// The behaviour's own object must have `need`.
    ClassBuilder& needs(Need need) {
        info_.needs.push_back(std::move(need));
        return *this;
    }
    /// The object of the field declared last must have `need`.
    ClassBuilder& needing(Need need) {
        info_.fields.back().needs.push_back(std::move(need));
        return *this;
    }
    /// Handlers bound in the scene ("Class.Handler"), called in order when the behaviour raises them.
    ClassBuilder& handlers(std::string name, std::vector<std::function<void()>> T::*member) {
        add(std::move(name), FieldKind::Handlers, [member](T& t, const FieldValue& v) { t.*member = std::get<HandlerCalls>(v); });
        info_.fields.back().optional = true;
        return *this;
    }
    ClassBuilder& picture(std::string name, std::string T::*member) {
        return add(std::move(name), FieldKind::Picture,
                   [member](T& t, const FieldValue& v) { t.*member = std::get<std::string>(v); });
    }
    /// A picture the scene file may leave out (the member stays empty).
    ClassBuilder& optionalPicture(std::string name, std::string T::*member) {
        picture(std::move(name), member);
        info_.fields.back().optional = true;
        return *this;
    }
    ClassBuilder& pictures(std::string name, std::vector<std::string> T::*member) {
        return add(std::move(name), FieldKind::Pictures,
                   [member](T& t, const FieldValue& v) { t.*member = std::get<std::vector<std::string>>(v); });
    }
    ClassBuilder& string(std::string name, std::string T::*member, std::optional<std::string> fallback = {}) {
        add(std::move(name), FieldKind::String, [member](T& t, const FieldValue& v) { t.*member = std::get<std::string>(v); });
        if (fallback) info_.fields.back().fallback = FieldValue(*fallback);
        return *this;
    }
    ClassBuilder& number(std::string name, float T::*member, std::optional<float> fallback = {}) {
        add(std::move(name), FieldKind::Number, [member](T& t, const FieldValue& v) { t.*member = std::get<float>(v); });
        if (fallback) info_.fields.back().fallback = FieldValue(*fallback);
        return *this;
    }
    ClassBuilder& colour(std::string name, Color T::*member, std::optional<Color> fallback = {}) {
        add(std::move(name), FieldKind::Colour, [member](T& t, const FieldValue& v) { t.*member = std::get<Color>(v); });
        if (fallback) info_.fields.back().fallback = FieldValue(*fallback);
        return *this;
    }
    /// A reference to a behaviour of class U on a named object; left out, the
    /// scene's only instance of U is used.
    template <class U>
    ClassBuilder& behaviour(std::string name, std::string refClass, U* T::*member) {
        add(std::move(name), FieldKind::BehaviourRef,
            [member](T& t, const FieldValue& v) { t.*member = dynamic_cast<U*>(std::get<Behaviour*>(v)); });
        info_.fields.back().refClass = std::move(refClass);
        return *this;
    }
    ClassBuilder& handler(std::string name, void (T::*fn)()) {
        info_.handlers[std::move(name)] = [fn](Behaviour& b) { (static_cast<T&>(b).*fn)(); };
        return *this;
    }
    ClassBuilder& handler(std::string name, std::function<void(T&)> fn) {
        info_.handlers[std::move(name)] = [fn = std::move(fn)](Behaviour& b) { fn(static_cast<T&>(b)); };
        return *this;
    }
    ClassBuilder& sequence(std::string name, std::function<Task(T&)> fn) {
        info_.sequences[std::move(name)] = [fn = std::move(fn)](Behaviour& b) { return fn(static_cast<T&>(b)); };
        return *this;
    }
    ClassBuilder& sequence(std::string name, Task (T::*fn)()) {
        info_.sequences[std::move(name)] = [fn](Behaviour& b) { return (static_cast<T&>(b).*fn)(); };
        return *this;
    }

private:
    ClassBuilder& add(std::string name, FieldKind kind, std::function<void(T&, const FieldValue&)> assign) {
        FieldSpec field;
        field.name = std::move(name);
        field.kind = kind;
        field.assign = [assign = std::move(assign)](Behaviour& b, const FieldValue& v) { assign(static_cast<T&>(b), v); };
        info_.fields.push_back(std::move(field));
        return *this;
    }
    ClassInfo& info_;
};

class Registry {
public:
    /// Registers T under `name`; T::describe(ClassBuilder<T>&) declares its fields and handlers.
    template <class T>
    void add(std::string name) {
        auto info = std::make_unique<ClassInfo>();
        info->name = name;
        info->create = [] { return std::make_unique<T>(); };
        ClassBuilder<T> builder(*info);
        T::describe(builder);
        classes_[std::move(name)] = std::move(info);
    }
    [[nodiscard]] const ClassInfo* find(std::string_view name) const {
        auto it = classes_.find(name);
        return it == classes_.end() ? nullptr : it->second.get();
    }
    [[nodiscard]] std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& [n, _] : classes_) out.push_back(n);
        return out;
    }

    /// State held by classes instead of instances (one flag shared by every piece of a
    /// puzzle). It lives as long as the app would, so every launch puts it back as a new
    /// process has it: `reset` runs at each engine start, and a relaunch in the same
    /// process (the scenario runner's restart and kill) leaves nothing behind.
    void classWideState(std::function<void()> reset) { classWideResets_.push_back(std::move(reset)); }
    /// Runs every reset, in the order registered.
    void resetClassWideState() const {
        for (const auto& reset : classWideResets_) reset();
    }

private:
    std::map<std::string, std::unique_ptr<ClassInfo>, std::less<>> classes_;
    std::vector<std::function<void()>> classWideResets_;
};

}  // namespace engine
