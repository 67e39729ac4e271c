// gen_sounds OUTDIR: writes OUTDIR/<Name>.wav for every cue and music loop.
// Runs at every clean build, so it stays quiet on success and fast.
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "synth.hpp"
#include "wav.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: gen_sounds OUTDIR\n";
        return 2;
    }
    try {
        const std::filesystem::path dir = argv[1];
        std::filesystem::create_directories(dir);
        for (std::string_view name : gen_sounds::cueNames())
            gen_sounds::writeWav(dir / (std::string(name) + ".wav"), gen_sounds::renderCue(name),
                                 gen_sounds::kSampleRate);
        for (std::string_view name : gen_sounds::musicNames())
            gen_sounds::writeWav(dir / (std::string(name) + ".wav"), gen_sounds::renderMusic(name),
                                 gen_sounds::kSampleRate);
    } catch (const std::exception& e) {
        std::cerr << "gen_sounds: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
