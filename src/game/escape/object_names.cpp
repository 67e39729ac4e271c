#include "game/escape/object_names.hpp"

#include <deque>
#include <map>
#include <stdexcept>

namespace game {

namespace {

// Built during static start-up by the files that declare names, so reached through a function.
struct Table {
    std::deque<std::string> names;  // a deque: name() hands out views into it
    std::map<std::string, size_t, std::less<>> index;
};
Table& table() {
    static Table t;
    return t;
}

}  // namespace

ObjectId::ObjectId(std::string_view name) {
    Table& t = table();
    if (auto it = t.index.find(name); it != t.index.end()) {
        index_ = it->second;
        return;
    }
    index_ = t.names.size();
    t.names.emplace_back(name);
    t.index.emplace(std::string(name), index_);
}

ObjectId ObjectId::find(std::string_view name) {
    const Table& t = table();
    auto it = t.index.find(name);
    if (it == t.index.end()) throw std::logic_error("no game code declares the object " + std::string(name));
    ObjectId id;
    id.index_ = it->second;
    return id;
}

std::string_view ObjectId::name() const { return valid() ? std::string_view(table().names[index_]) : std::string_view(); }

std::vector<ObjectId> declareObjects(std::initializer_list<std::string_view> names) {
    std::vector<ObjectId> out;
    for (auto n : names) out.emplace_back(n);
    return out;
}

const std::deque<std::string>& declaredObjectNames() { return table().names; }

}  // namespace game
