/*
 * Serves game files from a folder, joining root_ with the relative path for each call.
 * staysInsideGameFiles() is a separate check that looks only at the path's text, not at the disk.
 */
#include "engine/files/game_files.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace engine {

bool FolderFiles::read(const std::string& path, std::string& out, std::string& why) const {
    std::ifstream in(root_ / path, std::ios::binary);
    if (!in) {
        why = std::strerror(errno);
        return false;
    }
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

bool staysInsideGameFiles(const std::string& relative) {
    const std::filesystem::path p(relative);
    if (p.has_root_name() || p.has_root_directory()) return false;
    // Whole parts are compared, so "a/../b" is refused while "a..b/c" passes.
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

bool FolderFiles::exists(const std::string& path) const {
    std::error_code ec;
    // A folder of that name gives false, as does a failed lookup.
    return std::filesystem::is_regular_file(root_ / path, ec);
}

std::vector<std::string> FolderFiles::list(const std::string& folder, std::string_view suffix) const {
    std::vector<std::string> out;
    std::error_code ec;
    // With ec, a folder that cannot be opened gives an empty list instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(root_ / folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file(ec) && name.size() >= suffix.size() && name.ends_with(suffix)) out.push_back(name);
    }
    // Directory order is unspecified.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace engine
