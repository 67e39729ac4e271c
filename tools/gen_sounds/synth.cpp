/*
 * Looks a recipe up by name, renders it and finishes the buffer. Both render paths filter out DC
 * first and set the peak last, so the filter cannot shift the level afterwards. A cue gets its
 * ends faded between those two steps. A music loop is filtered circularly and gets no fade, which
 * would leave a dip at the seam.
 */
#include "synth.hpp"

#include <string>

#include "recipes.hpp"

namespace gen_sounds {
namespace {

std::vector<std::string_view> namesOf(std::span<const Recipe> recipes) {
    std::vector<std::string_view> names;
    for (const Recipe& r : recipes) names.push_back(r.name);
    return names;
}

// First match wins if a name occurs twice. The reference points into the table behind the span, so
// that table must outlive its use; `kind` only words the error.
const Recipe& find(std::span<const Recipe> recipes, std::string_view name, std::string_view kind) {
    for (const Recipe& r : recipes)
        if (r.name == name) return r;
    throw std::invalid_argument("unknown " + std::string(kind) + " '" + std::string(name) + "'");
}

// Raised-cosine ramps: they start and end flat, so they add no corner of their own.
void fadeEnds(dsp::Buffer& b, double inSeconds, double outSeconds) {
    // Capped at the buffer's length so a very short sound is not indexed out of range; its two
    // ramps then overlap and both apply.
    const std::size_t in = std::min(b.size(), dsp::samplesFor(inSeconds));
    const std::size_t out = std::min(b.size(), dsp::samplesFor(outSeconds));
    for (std::size_t i = 0; i < in; ++i)
        b[i] *= static_cast<float>(0.5 - 0.5 * std::cos(dsp::kPi * static_cast<double>(i) / static_cast<double>(in)));
    for (std::size_t i = 0; i < out; ++i) {
        // Runs backwards from the end: with out = 4 the last sample gets 0, the ones before it
        // 0.146, 0.5 and 0.854.
        const double k = 0.5 - 0.5 * std::cos(dsp::kPi * static_cast<double>(i) / static_cast<double>(out));
        b[b.size() - 1 - i] *= static_cast<float>(k);
    }
}

}  // namespace

const std::vector<std::string_view>& cueNames() {
    static const std::vector<std::string_view> names = namesOf(cueRecipes());
    return names;
}

const std::vector<std::string_view>& musicNames() {
    static const std::vector<std::string_view> names = namesOf(musicRecipes());
    return names;
}

std::vector<float> renderCue(std::string_view name) {
    const Recipe& recipe = find(cueRecipes(), name, "cue");
    dsp::Buffer b = recipe.render();
    // Recipes are free to leave a little DC from asymmetric thumps; speakers hate it.
    dsp::OnePoleHigh dc(25.0);
    for (float& x : b) x = static_cast<float>(dc.tick(x));
    fadeEnds(b, 0.002, 0.015);
    // The trim is added, so a negative one lowers the peak: -2 gives -5 dB.
    dsp::normalise(b, kCuePeakDb + recipe.trimDb);
    return b;
}

std::vector<float> renderMusic(std::string_view name) {
    dsp::Buffer b = find(musicRecipes(), name, "music track").render();
    dsp::OnePoleHigh dc(20.0);
    dsp::processCircular(b, dc);
    dsp::normalise(b, kMusicPeakDb);
    return b;
}

}  // namespace gen_sounds
