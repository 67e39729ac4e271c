#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

/// The two faces text is drawn in: Latin text in a Latin face, Japanese in a
/// Japanese one, which also stands in for any letter the Latin face lacks.
struct FontFiles {
    std::filesystem::path latin;
    std::filesystem::path japanese;
};

/// Both faces, found through fontconfig; nothing when one is missing, and then
/// `why` names the missing font and the package that brings it.
std::optional<FontFiles> findFonts(std::string& why);

}  // namespace engine
