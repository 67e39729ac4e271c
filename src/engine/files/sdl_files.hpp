#pragma once
// The game files through SDL's file streams. On a desktop `root` is the data
// folder; on Android it is empty and the paths name assets of the app package
// (SDL reads relative paths from there). Every other path is read by
// readRegularFile: SDL's streams would open a FIFO and wait on it.
#include <string>

#include "engine/files/game_files.hpp"

namespace engine {

class SdlFiles final : public GameFiles {
public:
    explicit SdlFiles(std::string root);
    [[nodiscard]] bool exists(const std::string& path) const override;
    [[nodiscard]] bool present(const std::string& path) const override;
    /// Nothing: SDL's streams cannot list a folder (nor can an app package's assets).
    [[nodiscard]] std::vector<std::string> list(const std::string& folder, std::string_view suffix) const override;
    [[nodiscard]] std::string describe(const std::string& path) const override { return root_ + path; }

private:
    bool readAtMost(const std::string& path, std::size_t maxBytes, std::string& out, std::string& why) const override;
    std::string root_;  // ends in '/' unless empty
};

}  // namespace engine
