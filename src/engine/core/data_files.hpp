#pragma once
// Reading the small JSON data files (settings, strings) with errors that name
// the file and the place.
#include <cstddef>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

namespace engine {

class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class GameFiles;

/// Far more than any table holds (the strings of a language are some 20 KB).
inline constexpr std::size_t kMaxTableBytes = std::size_t{4} << 20;

/// A flat object of string values, e.g. {"web": "https://..."}; throws DataError.
std::map<std::string, std::string> readStringTable(const std::filesystem::path& file);
/// The same from a game file.
std::map<std::string, std::string> readStringTable(const GameFiles& files, const std::string& path);
/// The same from text; `label` names the file in messages.
std::map<std::string, std::string> parseStringTable(const std::string& text, const std::string& label);

/// Settings: data/settings.json, then the user's settings.json over it (same keys).
/// A broken defaults file throws DataError; a broken user file (or a folder or
/// anything else in its place) is logged as an error naming it, and the defaults are used.
class Settings {
public:
    void load(const std::filesystem::path& defaults, const std::filesystem::path& user);
    /// The defaults from the game files, the user's file from the save folder.
    void load(const GameFiles& files, const std::string& defaults, const std::filesystem::path& user);
    /// The value, or "" when the key is not set.
    [[nodiscard]] std::string get(const std::string& key) const;
    void set(const std::string& key, std::string value) { values_[key] = std::move(value); }

private:
    std::map<std::string, std::string> values_;
};

}  // namespace engine
