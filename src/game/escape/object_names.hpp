#pragma once
// Scene objects the controller uses, held by handle. A name is declared once,
// by the table row or the hand-written handler that uses it; every declared
// name becomes a field of the controller, so the loader resolves them all when
// the scene loads and a missing or misspelt one is listed with the scene's
// other problems instead of failing the first time a handler runs.
#include <cstddef>
#include <deque>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class ObjectId {
public:
    /// No object (a row's act that names none).
    ObjectId() = default;
    /// Declares `name` (again is fine: the same handle comes back).
    explicit ObjectId(std::string_view name);
    /// The handle of a name declared before; throws std::logic_error otherwise.
    static ObjectId find(std::string_view name);

    [[nodiscard]] bool valid() const noexcept { return index_ != kNone; }
    [[nodiscard]] size_t index() const noexcept { return index_; }
    [[nodiscard]] std::string_view name() const;

private:
    static constexpr size_t kNone = static_cast<size_t>(-1);
    size_t index_ = kNone;
};

/// Declares each name, in order.
std::vector<ObjectId> declareObjects(std::initializer_list<std::string_view> names);
template <class Names>
std::vector<ObjectId> declareObjects(const Names& names) {
    std::vector<ObjectId> out;
    for (const auto& n : names) out.emplace_back(std::string_view(n));
    return out;
}

/// Every name declared so far; a handle's index is its position here.
const std::deque<std::string>& declaredObjectNames();

}  // namespace game
