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

#include "engine/files/regular_file.hpp"

namespace engine {

class GameFiles {
public:
    virtual ~GameFiles() = default;
    /// The whole file; false when it cannot be read, with `why` naming the file and what
    /// is wrong ("... does not exist", "... is a folder, not a file", "... is larger than N bytes").
    bool read(const std::string& path, std::string& out, std::string& why, std::size_t maxBytes = kMaxGameFileBytes) const {
        return readAtMost(path, maxBytes, out, why);
    }
    /// A regular file is there (a picture or sound the scenes may name).
    [[nodiscard]] virtual bool exists(const std::string& path) const = 0;
    /// Anything is there, a file or not: what is there in a file's place is read, so that
    /// the error says what it is, rather than taken for a file the game may do without.
    [[nodiscard]] virtual bool present(const std::string& path) const = 0;
    /// Names of the files directly in `folder` ending in `suffix` (and of anything else there by such a name), sorted. Empty where the
    /// files cannot be listed (an app package): only development checks list.
    [[nodiscard]] virtual std::vector<std::string> list(const std::string& folder, std::string_view suffix) const = 0;
    /// The file as messages name it (the data folder and the path).
    [[nodiscard]] virtual std::string describe(const std::string& path) const = 0;

private:
    virtual bool readAtMost(const std::string& path, std::size_t maxBytes, std::string& out, std::string& why) const = 0;
};

/// A path the game may read of its data: relative, and never out of the data
/// folder (no root, no "..").
[[nodiscard]] bool staysInsideGameFiles(const std::string& relative);

/// The game files in a folder of the file system (tests, tools, the fallback of the engine).
class FolderFiles final : public GameFiles {
public:
    explicit FolderFiles(std::filesystem::path root) : root_(std::move(root)) {}
    [[nodiscard]] bool exists(const std::string& path) const override;
    [[nodiscard]] bool present(const std::string& path) const override;
    [[nodiscard]] std::vector<std::string> list(const std::string& folder, std::string_view suffix) const override;
    [[nodiscard]] std::string describe(const std::string& path) const override { return (root_ / path).string(); }

private:
    bool readAtMost(const std::string& path, std::size_t maxBytes, std::string& out, std::string& why) const override;
    std::filesystem::path root_;
};

}  // namespace engine
