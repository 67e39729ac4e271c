#pragma once
// Turning a picture file (SVG or a bitmap) into ARGB pixels.
#include <filesystem>
#include <string>

#include "engine/render/prepared_picture.hpp"

namespace engine {

/// An SVG is rasterised `width` pixels wide, its height following its own
/// shape (0: its own size); a bitmap comes at its own size. False with `error` set.
bool rasterisePicture(const std::filesystem::path& file, int width, Pixels& out, std::string& error);
/// The same from the file's bytes; `svg` says which kind they are.
bool rasterisePicture(const std::string& bytes, bool svg, int width, Pixels& out, std::string& error);

}  // namespace engine
