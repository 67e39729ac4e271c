#pragma once
// 16-bit PCM mono WAV, the one format the game's mixer is handed.
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace gen_sounds {

/// Whole file image: 44-byte header then little-endian samples. Input is
/// clamped to [-1, 1] and rounded to the nearest step.
std::vector<std::uint8_t> encodeWav(std::span<const float> samples, int sampleRate);

/// Writes encodeWav() to `path`; throws std::runtime_error if it cannot.
void writeWav(const std::filesystem::path& path, std::span<const float> samples, int sampleRate);

}  // namespace gen_sounds
