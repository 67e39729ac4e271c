/*
 * Reads game files through SDL streams, naming each by root_ and the path joined as plain text.
 */
#include "engine/files/sdl_files.hpp"

#include <SDL.h>

namespace engine {

SdlFiles::SdlFiles(std::string root) : root_(std::move(root)) {
    // An empty root must stay empty: a '/' would turn relative paths into absolute ones.
    if (!root_.empty() && root_.back() != '/') root_ += '/';
}

bool SdlFiles::read(const std::string& path, std::string& out, std::string& why) const {
    SDL_RWops* rw = SDL_RWFromFile((root_ + path).c_str(), "rb");
    if (!rw) {
        why = SDL_GetError();
        return false;
    }
    out.clear();
    const Sint64 size = SDL_RWsize(rw);
    // The size is only a hint for the buffer, as SDL may not know it; the loop reads until nothing
    // comes.
    if (size > 0) out.reserve(static_cast<size_t>(size));
    char buffer[16384];
    size_t got = 0;
    while ((got = SDL_RWread(rw, buffer, 1, sizeof buffer)) > 0) out.append(buffer, got);
    SDL_RWclose(rw);
    return true;
}

bool SdlFiles::exists(const std::string& path) const {
    SDL_RWops* rw = SDL_RWFromFile((root_ + path).c_str(), "rb");
    if (!rw) return false;
    SDL_RWclose(rw);
    return true;
}

std::vector<std::string> SdlFiles::list(const std::string&, std::string_view) const { return {}; }

}  // namespace engine
