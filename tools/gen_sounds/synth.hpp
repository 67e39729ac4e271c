#pragma once
// Renders every sound the game plays, from code, so no audio files live in
// the repository. Output is mono float in [-1, 1] at kSampleRate and is the
// same bit for bit on every run.
#include <stdexcept>
#include <string_view>
#include <vector>

namespace gen_sounds {

inline constexpr int kSampleRate = 44100;

/// One-shot cue names, in the order they are written.
const std::vector<std::string_view>& cueNames();
/// Looping music track names.
const std::vector<std::string_view>& musicNames();

/// A finished cue: faded in and out, peak at kCuePeakDb (a few piercing
/// ones up to kCueTrimMaxDb below it).
/// Throws std::invalid_argument for an unknown name.
std::vector<float> renderCue(std::string_view name);

/// A finished music loop: the last sample runs straight on into the first.
/// Throws std::invalid_argument for an unknown name.
std::vector<float> renderMusic(std::string_view name);

inline constexpr double kCuePeakDb = -3.0;
inline constexpr double kCueTrimMaxDb = 3.0;
inline constexpr double kMusicPeakDb = -9.0;

}  // namespace gen_sounds
