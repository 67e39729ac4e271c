#pragma once
// Reading save files the same way wherever it is done: a few tries before a
// read counts as failed, and one wording for a damaged file.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/store/durable_file.hpp"

namespace engine {

[[nodiscard]] ReadResult readRetrying(const std::filesystem::path& file);
[[nodiscard]] std::string damagedText(const std::filesystem::path& file, const std::string& problem, std::string_view outcome);

}  // namespace engine
