#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

/// A font file that can show both Japanese and Latin text, found through
/// fontconfig; nothing when no such font is installed. `why` says what failed.
std::optional<std::filesystem::path> findJapaneseFont(std::string& why);

}  // namespace engine
