/*
 * Serves game files from a folder by joining each relative path to the root and leaving the file
 * checks to the regular-file helpers. A failed read fills only the reason and leaves the output
 * text alone.
 */
#include "engine/files/game_files.hpp"

#include <algorithm>

namespace engine {

bool FolderFiles::readAtMost(const std::string& path, std::size_t maxBytes, std::string& out, std::string& why) const {
    FileRead read = readRegularFile(root_ / path, maxBytes);
    if (!read.ok()) {
        why = std::move(read.error);
        return false;
    }
    out = std::move(read.bytes);
    return true;
}

bool staysInsideGameFiles(const std::string& relative) {
    const std::filesystem::path p(relative);
    if (p.has_root_name() || p.has_root_directory()) return false;
    // Compares whole path components: "a/../b" is refused, "a..b" passes.
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

bool FolderFiles::exists(const std::string& path) const { return regularFileAt(root_ / path); }

bool FolderFiles::present(const std::string& path) const { return somethingAt(root_ / path); }

std::vector<std::string> FolderFiles::list(const std::string& folder, std::string_view suffix) const {
    std::vector<std::string> out;
    // With the error code, a folder that cannot be opened yields an empty list instead of an
    // exception.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(root_ / folder, ec)) {
        const std::string name = entry.path().filename().string();
        // Anything by such a name, file or not: reading it says what is wrong with it.
        if (name.ends_with(suffix)) out.push_back(name);
    }
    // Directory iteration has no set order.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace engine
