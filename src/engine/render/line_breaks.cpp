/*
 * Turns the marks file into a map held in memory and looks texts up in it by exact match.
 */
#include "engine/render/line_breaks.hpp"

#include "engine/core/data_files.hpp"
#include "engine/files/game_files.hpp"

namespace engine {

LineBreaks LineBreaks::load(const GameFiles& files) {
    if (!files.present(kLineBreaksFile)) return {};
    const auto table = readStringTable(files, kLineBreaksFile);
    return LineBreaks({table.begin(), table.end()});
}

std::string_view LineBreaks::marksFor(std::string_view text) const {
    const auto it = marks_.find(text);
    // The view points into marks_, so it must not outlive this object.
    return it == marks_.end() ? std::string_view() : std::string_view(it->second);
}

}  // namespace engine
