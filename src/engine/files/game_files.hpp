#pragma once
// The game's own files (scenes, strings, settings, pictures, sounds, the
// prepared pictures, a shipped font), named by paths relative to the data
// root with '/' between folders. Everything the game reads of its data goes
// through here, so the data can sit in a folder on a desktop or inside an app
// package on a phone. The player's files (save, own settings) are elsewhere.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameFiles {
public:
    virtual ~GameFiles() = default;
    /// The whole file; false (and why) when it cannot be read.
    virtual bool read(const std::string& path, std::string& out, std::string& why) const = 0;
    [[nodiscard]] virtual bool exists(const std::string& path) const = 0;
    /// Names of the files directly in `folder` ending in `suffix`, sorted. Empty where the
    /// files cannot be listed (an app package): only development checks list.
    [[nodiscard]] virtual std::vector<std::string> list(const std::string& folder, std::string_view suffix) const = 0;
    /// The file as messages name it (the data folder and the path).
    [[nodiscard]] virtual std::string describe(const std::string& path) const = 0;
};

/// A path the game may read of its data: relative, and never out of the data
/// folder (no root, no "..").
[[nodiscard]] bool staysInsideGameFiles(const std::string& relative);

/// The game files in a folder of the file system (tests, tools, the fallback of the engine).
class FolderFiles final : public GameFiles {
public:
    explicit FolderFiles(std::filesystem::path root) : root_(std::move(root)) {}
    bool read(const std::string& path, std::string& out, std::string& why) const override;
    [[nodiscard]] bool exists(const std::string& path) const override;
    [[nodiscard]] std::vector<std::string> list(const std::string& folder, std::string_view suffix) const override;
    [[nodiscard]] std::string describe(const std::string& path) const override { return (root_ / path).string(); }

private:
    std::filesystem::path root_;
};

}  // namespace engine
