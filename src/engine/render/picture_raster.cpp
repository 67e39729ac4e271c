/*
 * Decodes a picture with SDL_image and copies it out as 32-bit ARGB. The path overload reads the
 * file and passes its bytes to the other, which decodes them to a surface; toPixels converts that
 * surface, or reports the error when there is none.
 */
#include "engine/render/picture_raster.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/files/regular_file.hpp"

namespace engine {

namespace {

bool toPixels(SDL_Surface* surface, Pixels& out, std::string& error);

}  // namespace

bool rasterisePicture(const std::filesystem::path& file, int width, Pixels& out, std::string& error) {
    // Read here, not by SDL from the path: SDL would open a FIFO in its place and wait.
    FileRead read = readRegularFile(file);
    if (!read.ok()) {
        error = std::move(read.error);
        return false;
    }
    return rasterisePicture(read.bytes, file.extension() == ".svg", width, out, error);
}

bool rasterisePicture(const std::string& bytes, bool svg, int width, Pixels& out, std::string& error) {
    SDL_Surface* surface = nullptr;
    // SDL reads from `bytes` without copying, so the stream is closed before returning.
    if (SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()))) {
        // The 0 given to IMG_Load_RW leaves the stream open, so it is closed once, below, for both
        // kinds.
        surface = svg ? IMG_LoadSizedSVG_RW(rw, width, 0) : IMG_Load_RW(rw, 0);
        SDL_RWclose(rw);
    }
    return toPixels(surface, out, error);
}

namespace {

// Takes ownership of `surface` and frees it even when the conversion fails.
bool toPixels(SDL_Surface* surface, Pixels& out, std::string& error) {
    if (!surface) {
        error = IMG_GetError();
        return false;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    if (!argb) {
        error = SDL_GetError();
        return false;
    }
    out.width = argb->w;
    out.height = argb->h;
    out.argb.resize(static_cast<size_t>(argb->w) * static_cast<size_t>(argb->h));
    // Copied by rows because a surface's pitch may exceed width * 4, while Pixels has no padding.
    for (int y = 0; y < argb->h; ++y)
        std::memcpy(out.argb.data() + static_cast<size_t>(y) * static_cast<size_t>(argb->w),
                    static_cast<const char*>(argb->pixels) + static_cast<ptrdiff_t>(y) * argb->pitch, static_cast<size_t>(argb->w) * 4);
    SDL_FreeSurface(argb);
    return true;
}

}  // namespace

}  // namespace engine
