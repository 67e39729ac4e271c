#pragma once
// The raw recipes behind synth.hpp; synth.cpp looks them up by name and
// applies the shared finishing.
#include <span>
#include <string_view>

#include "dsp.hpp"

namespace gen_sounds {

struct Recipe {
    std::string_view name;
    dsp::Buffer (*render)();
    // Below the shared peak for sounds that are dense or piercing for their peak.
    double trimDb = 0.0;
};

std::span<const Recipe> cueRecipes();
std::span<const Recipe> musicRecipes();

}  // namespace gen_sounds
