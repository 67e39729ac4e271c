#pragma once
// Ogg Vorbis, mono: what the game's mixer is handed, on the desktop and in a browser alike.
// A tenth the size of 16-bit PCM at the game's sample rate, and still clean for its tones.
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace gen_sounds {

/// Encoder quality, -0.1 (smallest) to 1.0: the cues are short and bright, the music long and soft.
inline constexpr float kCueQuality = 0.3F;
inline constexpr float kMusicQuality = 0.1F;

/// The whole file. Input is clamped to [-1, 1], NaN taken as silence; the same bytes on every
/// run (a fixed stream serial), and a decoder gives back exactly samples.size() samples.
std::vector<std::uint8_t> encodeOgg(std::span<const float> samples, int sampleRate, float quality);

/// Writes encodeOgg() to `path`; throws std::runtime_error if it cannot.
void writeOgg(const std::filesystem::path& path, std::span<const float> samples, int sampleRate, float quality);

}  // namespace gen_sounds
