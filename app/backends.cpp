#include "backends.hpp"

#include <iostream>

#include "app_options.hpp"
#include "engine/app/sdl_host.hpp"
#include "engine/audio/sdl_mixer_audio.hpp"
#include "engine/files/sdl_files.hpp"
#include "engine/render/game_font.hpp"

Backends::Backends() = default;
Backends::~Backends() = default;

std::unique_ptr<Backends> openBackends(const Options& opt, engine::EngineConfig& config, const std::string& appName) {
    auto b = std::make_unique<Backends>();
    // Every game file through SDL's streams: a folder here, the app package on a phone.
    b->files = std::make_shared<engine::SdlFiles>(config.dataDir.string());
    config.files = b->files;
    std::string why;
    auto fonts = engine::loadGameFonts(*b->files, why);
    if (!fonts) {
        std::cerr << appName << ": " << why << "\n";
        return nullptr;
    }
    try {
        b->host = std::make_unique<engine::SdlHost>(opt.headless, b->files, std::move(*fonts));
    } catch (const std::exception& e) {
        std::cerr << appName << ": " << e.what() << "\n";
        return nullptr;
    }
    if (opt.headless) {
        b->audio = std::make_unique<engine::RecordingAudio>();
    } else {
        auto mixer = std::make_unique<engine::SdlMixerAudio>(b->files);
        b->mixer = mixer.get();
        b->audio = std::move(mixer);
    }
    return b;
}
