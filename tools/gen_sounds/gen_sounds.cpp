// gen_sounds OUTDIR: writes OUTDIR/<Name>.ogg for every cue and music loop.
// Runs at every clean build, so it stays quiet on success and fast.
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "synth.hpp"
#include "ogg.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: gen_sounds OUTDIR\n";
        return 2;
    }
    try {
        const std::filesystem::path dir = argv[1];
        std::filesystem::create_directories(dir);
        // A build folder from before the sounds were compressed: the game would still find the old ones.
        for (const auto& names : {gen_sounds::cueNames(), gen_sounds::musicNames()})
            for (std::string_view name : names) std::filesystem::remove(dir / (std::string(name) + ".wav"));
        for (std::string_view name : gen_sounds::cueNames())
            gen_sounds::writeOgg(dir / (std::string(name) + ".ogg"), gen_sounds::renderCue(name),
                                 gen_sounds::kSampleRate, gen_sounds::kCueQuality);
        for (std::string_view name : gen_sounds::musicNames())
            gen_sounds::writeOgg(dir / (std::string(name) + ".ogg"), gen_sounds::renderMusic(name),
                                 gen_sounds::kSampleRate, gen_sounds::kMusicQuality);
    } catch (const std::exception& e) {
        std::cerr << "gen_sounds: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
