#pragma once
// A setting's few choices by the names settings files and scenarios give them: one table per
// setting, read by name and listed in messages from the same rows.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

template <class T>
using NamedChoice = std::pair<std::string_view, T>;

template <class T, std::size_t N>
[[nodiscard]] std::optional<T> choiceNamed(const NamedChoice<T> (&table)[N], std::string_view name) {
    for (const auto& [n, value] : table)
        if (n == name) return value;
    return std::nullopt;
}

/// The names, "a, b or c" (or joined by `separator` alone, when `last` is empty).
template <class T, std::size_t N>
[[nodiscard]] std::string choiceNames(const NamedChoice<T> (&table)[N], std::string_view separator = ", ",
                                      std::string_view last = " or ") {
    std::string out;
    for (std::size_t i = 0; i < N; ++i) {
        if (i > 0) out += i + 1 == N && !last.empty() ? last : separator;
        out += table[i].first;
    }
    return out;
}

}  // namespace engine
