#pragma once
// Writing ARGB pixels as a PNG file, quickly: a scenario takes dozens of
// full-canvas screenshots, and light compression keeps each to a few ms.
#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

/// Written as RGB: a frame on screen has no transparency. False with `error` set.
bool writePng(const std::filesystem::path& file, const std::uint32_t* argb, int width, int height, std::string& error);

}  // namespace engine
