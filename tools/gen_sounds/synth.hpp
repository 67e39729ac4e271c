#pragma once
// Renders every sound the game plays, from code, so no audio files live in
// the repository. Output is mono float in [-1, 1] at kSampleRate and is the
// same bit for bit on every run.
#include <stdexcept>
#include <string_view>
#include <vector>

namespace gen_sounds {

inline constexpr int kSampleRate = 44100;

/// Cues peak here; dense or piercing ones are trimmed up to kCueTrimMaxDb
/// lower so they do not sound louder than the rest.
inline constexpr double kCuePeakDb = -3.0;
inline constexpr double kCueTrimMaxDb = 3.0;
/// Music sits well under the cues.
inline constexpr double kMusicPeakDb = -9.0;

/// One-shot cue names, in the order they are written.
const std::vector<std::string_view>& cueNames();
/// Looping music track names.
const std::vector<std::string_view>& musicNames();

/// A finished cue, 0.1-1.2 s, faded in and out.
/// Throws std::invalid_argument for an unknown name.
std::vector<float> renderCue(std::string_view name);

/// A finished music loop, 16-30 s: the last sample runs straight on into the first.
/// Throws std::invalid_argument for an unknown name.
std::vector<float> renderMusic(std::string_view name);

}  // namespace gen_sounds
