/*
 * Joins a fixed root with each path and serves the result from an app package stream or the
 * ordinary file system. On Android the joined name's first character picks the route, so the root
 * decides it for the whole object. Both routes return true with the bytes in `out`, or false with
 * a reason in `why`.
 */
#include "engine/files/sdl_files.hpp"

#include <SDL.h>

namespace engine {

namespace {

#ifdef __ANDROID__
// A relative path names an asset of the app package, which only SDL's streams reach. Assets are
// regular files the build put there, but their size is still held to the bound.
bool inPackage(const std::string& file) { return !file.empty() && file.front() != '/'; }

bool readAsset(const std::string& file, std::size_t maxBytes, std::string& out, std::string& why) {
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) {
        why = file + " cannot be opened: " + SDL_GetError();
        return false;
    }
    const Sint64 size = SDL_RWsize(rw);
    if (size < 0 || static_cast<Uint64>(size) > maxBytes) {
        SDL_RWclose(rw);
        why = size < 0 ? file + " cannot be read: " + SDL_GetError() : file + " is larger than " + std::to_string(maxBytes) + " bytes";
        return false;
    }
    // A stream shorter than its stated size fails with `out` already overwritten, so callers must
    // check the result before using the bytes. An empty asset succeeds: 0 bytes wanted, 0 got.
    out.assign(static_cast<size_t>(size), '\0');
    const size_t got = size > 0 ? SDL_RWread(rw, out.data(), 1, out.size()) : 0;
    SDL_RWclose(rw);
    if (got != out.size()) {
        why = file + " cannot be read: it ended early";
        return false;
    }
    return true;
}

bool assetThere(const std::string& file) {
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) return false;
    SDL_RWclose(rw);
    return true;
}
#endif

}  // namespace

SdlFiles::SdlFiles(std::string root) : root_(std::move(root)) {
    // "data" becomes "data/", so "a.json" is found at "data/a.json". An empty root stays empty: a
    // slash there would make every relative path absolute and bypass the package.
    if (!root_.empty() && root_.back() != '/') root_ += '/';
}

bool SdlFiles::readAtMost(const std::string& path, std::size_t maxBytes, std::string& out, std::string& why) const {
    const std::string file = root_ + path;
#ifdef __ANDROID__
    if (inPackage(file)) return readAsset(file, maxBytes, out, why);
#endif
    FileRead read = readRegularFile(file, maxBytes);
    if (!read.ok()) {
        why = std::move(read.error);
        return false;
    }
    out = std::move(read.bytes);
    return true;
}

bool SdlFiles::exists(const std::string& path) const {
#ifdef __ANDROID__
    if (inPackage(root_ + path)) return assetThere(root_ + path);
#endif
    return regularFileAt(root_ + path);
}

bool SdlFiles::present(const std::string& path) const {
#ifdef __ANDROID__
    // For assets this gives the same answer as exists(); elsewhere a folder counts here but not
    // there.
    if (inPackage(root_ + path)) return assetThere(root_ + path);
#endif
    return somethingAt(root_ + path);
}

std::vector<std::string> SdlFiles::list(const std::string&, std::string_view) const { return {}; }

}  // namespace engine
