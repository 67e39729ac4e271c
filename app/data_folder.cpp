#include "data_folder.hpp"

#include <system_error>

// WARDROBE_DATA_FROM_BIN comes from the install rules (app/linux/CMakeLists.txt).
std::filesystem::path installedDataFromBin() { return WARDROBE_DATA_FROM_BIN; }

std::filesystem::path findDataDir(const std::filesystem::path& exeDir) {
    // The platform gives the folder with a trailing separator.
    const std::filesystem::path dir = exeDir.has_filename() ? exeDir : exeDir.parent_path();
    std::error_code ec;
    for (const auto& p : {(dir / installedDataFromBin()).lexically_normal(), dir / "data", dir.parent_path() / "data"})
        if (std::filesystem::is_directory(p / "sounds", ec)) return p;
    return "data";
}
