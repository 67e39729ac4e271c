#pragma once
// The game files through SDL's file streams. On a desktop `root` is the data
// folder; on Android it is empty and the paths name assets of the app package
// (SDL reads relative paths from there).
#include <string>

#include "engine/files/game_files.hpp"

namespace engine {

class SdlFiles final : public GameFiles {
public:
    explicit SdlFiles(std::string root);
    bool read(const std::string& path, std::string& out, std::string& why) const override;
    [[nodiscard]] bool exists(const std::string& path) const override;
    /// Nothing: SDL's streams cannot list a folder (nor can an app package's assets).
    [[nodiscard]] std::vector<std::string> list(const std::string& folder, std::string_view suffix) const override;
    [[nodiscard]] std::string describe(const std::string& path) const override { return root_ + path; }

private:
    std::string root_;  // ends in '/' unless empty
};

}  // namespace engine
