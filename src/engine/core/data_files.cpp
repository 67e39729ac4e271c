/*
 * Turns small JSON files into flat string maps and layers the player's settings over the defaults.
 * Both file readers fetch at most kMaxTableBytes and hand the text to parseStringTable with a
 * label, so their errors name the file. A failed read or a malformed table surfaces as DataError.
 * Settings::load lets that error escape for the defaults but catches it for the player's file.
 */
#include "engine/core/data_files.hpp"

#include "engine/core/log.hpp"
#include "engine/files/game_files.hpp"
#include "engine/files/regular_file.hpp"
#include <nlohmann/json.hpp>

namespace engine {

std::map<std::string, std::string> readStringTable(const std::filesystem::path& file) {
    const FileRead read = readRegularFile(file, kMaxTableBytes);
    if (!read.ok()) throw DataError(read.error);
    return parseStringTable(read.bytes, file.string());
}

std::map<std::string, std::string> readStringTable(const GameFiles& files, const std::string& path) {
    std::string text, why;
    if (!files.read(path, text, why, kMaxTableBytes)) throw DataError(why);
    return parseStringTable(text, files.describe(path));
}

std::map<std::string, std::string> parseStringTable(const std::string& text, const std::string& label) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // The parser's byte position counts from 1, so the loop walks only the bytes before the
        // offending one. For "{\n x" the error is at byte 4: three bytes are passed, giving 2:2.
        // Columns count bytes, not characters.
        size_t line = 1, col = 1;
        for (size_t i = 0; i + 1 < e.byte && i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++line;
                col = 1;
            } else {
                ++col;
            }
        }
        throw DataError(label + ":" + std::to_string(line) + ":" + std::to_string(col) + ": syntax error");
    } catch (const nlohmann::json::exception&) {
        // Valid syntax the reader cannot hold, such as a number like 1e999.
        throw DataError(label + ": holds a value that cannot be read (a number out of range?)");
    }
    if (!doc.is_object()) throw DataError(label + ": must hold a JSON object of strings");
    std::map<std::string, std::string> out;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (!it.value().is_string()) throw DataError(label + ": \"" + it.key() + "\" must be a string");
        out[it.key()] = it.value().get<std::string>();
    }
    return out;
}

void Settings::load(const std::filesystem::path& defaults, const std::filesystem::path& user) {
    load(FolderFiles(defaults.parent_path()), defaults.filename().string(), user);
}

void Settings::load(const GameFiles& files, const std::string& defaults, const std::filesystem::path& user) {
    // Absent defaults are skipped without error and leave the current values. Anything present
    // under that name is read, so a folder there throws.
    if (files.present(defaults)) values_ = readStringTable(files, defaults);
    if (!somethingAt(user)) return;
    // The player's own file may be anything: a broken one must not stop the game.
    std::map<std::string, std::string> mine;
    try {
        // Read into a separate map, so a failure leaves the defaults in values_ untouched.
        mine = readStringTable(user);
    } catch (const DataError& e) {
        Log::error(std::string("Settings file ") + e.what() + "; starting on the default settings");
        return;
    }
    for (auto& [k, v] : mine) values_[k] = v;
}

std::string Settings::get(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string() : it->second;
}

}  // namespace engine
