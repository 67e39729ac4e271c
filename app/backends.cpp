#include "backends.hpp"

#include <future>
#include <iostream>
#include <stdexcept>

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
    // The faces (megabytes) are read beside SDL's start, which mostly waits on the display. Nothing
    // else logs until the host has them (a broken line-breaks file is logged from there).
#ifdef __EMSCRIPTEN__
    constexpr auto kBeside = std::launch::deferred;  // a page has no threads to spare
#else
    constexpr auto kBeside = std::launch::async;
#endif
    // Headless, there is no display to wait on: read in line, and the start stays on one thread
    // (the fault-injection runs' preloaded wrappers deadlock when two threads start up at once).
    auto reading = std::async(opt.headless ? std::launch::deferred : kBeside, [files = b->files] {
        std::string why;
        auto fonts = engine::loadGameFonts(*files, why);
        if (!fonts) throw std::runtime_error(why);
        return std::move(*fonts);
    });
    try {
        b->host = std::make_unique<engine::SdlHost>(opt.headless, b->files, [&reading] { return reading.get(); });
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
