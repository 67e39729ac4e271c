#pragma once
// What the game runs on: its files, the window (or offscreen surface), the
// sound and the device.
#include <memory>
#include <string>

#include "engine/app/engine.hpp"
#include "engine/audio/audio.hpp"
#include "engine/platform/desktop_platform.hpp"

namespace engine {
class SdlFiles;
class SdlHost;
class SdlMixerAudio;
}  // namespace engine

struct Options;

struct Backends {
    Backends();
    ~Backends();
    Backends(const Backends&) = delete;
    Backends& operator=(const Backends&) = delete;

    std::shared_ptr<engine::SdlFiles> files;
    std::unique_ptr<engine::SdlHost> host;
    std::unique_ptr<engine::AudioBackend> audio;
    engine::SdlMixerAudio* mixer = nullptr;  // the audio above when there is a sound device
    engine::DesktopPlatform device;
};

/// Opens the backends and gives `config` the game files; null, with the reason on the
/// console, when one cannot be opened.
[[nodiscard]] std::unique_ptr<Backends> openBackends(const Options& opt, engine::EngineConfig& config,
                                                     const std::string& appName);
