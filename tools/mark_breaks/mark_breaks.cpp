// Marks where the lines of every text of the game may break, once at build
// time, so the game itself carries no line breaking data (see
// engine/render/line_breaks.hpp): the strings of each language and the texts
// the scenes carry. The marks file is written only when it changes.
// Usage: mark_breaks DATA_DIR
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "engine/core/data_files.hpp"
#include "engine/core/languages.hpp"
#include "engine/render/line_breaks.hpp"
#include "icu_marks.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

/// A scene field holding a text: an object's text, or a language's version of it that a behaviour puts there.
bool textField(const std::string& key) {
    if (key == "text") return true;
    for (const auto& l : engine::kLanguages)
        if (key == "m_text_" + std::string(l.fieldSuffix)) return true;
    return false;
}

/// The texts a scene file carries.
void sceneTexts(const json& j, std::set<std::string>& out) {
    if (j.is_object()) {
        for (const auto& [key, value] : j.items()) {
            if (value.is_string() && textField(key)) out.insert(value.get<std::string>());
            else sceneTexts(value, out);
        }
    } else if (j.is_array()) {
        for (const auto& v : j) sceneTexts(v, out);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: mark_breaks DATA_DIR\n";
        return 2;
    }
    const fs::path data = argv[1];
    try {
        std::set<std::string> texts;
        for (const auto& lang : engine::kLanguages) {
            const fs::path file = data / "strings" / (std::string(lang.code) + ".json");
            for (const auto& [_, text] : engine::readStringTable(file)) texts.insert(text);
        }
        for (const auto& f : fs::directory_iterator(data / "scenes")) {
            if (f.path().extension() != ".json") continue;
            try {
                sceneTexts(json::parse(readFile(f.path())), texts);
            } catch (const json::exception& e) {
                throw std::runtime_error(f.path().string() + ": " + e.what());
            }
        }
        std::map<std::string, std::string> marks;
        for (const auto& t : texts)
            if (!t.empty()) marks[t] = tools::icuBreakMarks(t);
        const fs::path out = data / engine::kLineBreaksFile;
        const std::string written = json(marks).dump(1) + "\n";
        std::error_code ec;
        if (fs::exists(out, ec) && readFile(out) == written) return 0;
        fs::create_directories(out.parent_path(), ec);
        std::ofstream file(out, std::ios::binary | std::ios::trunc);
        file << written;
        if (!file.flush()) throw std::runtime_error("cannot write " + out.string());
    } catch (const std::exception& e) {
        std::cerr << "mark_breaks: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
