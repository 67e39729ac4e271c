#include "app_main.hpp"

#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>

#include "app_launcher.hpp"
#include "app_options.hpp"
#include "game_loop.hpp"
#include "session_logs.hpp"
#include "engine/app/engine.hpp"
#include "engine/app/sdl_host.hpp"
#include "engine/audio/sdl_mixer_audio.hpp"
#include "engine/files/sdl_files.hpp"
#include "engine/platform/desktop_platform.hpp"
#include "engine/render/game_font.hpp"
#include "engine/render/sdl_renderer.hpp"
#include "engine/scenario/scenario.hpp"
#include "engine/scene/registry.hpp"
#include "engine/scene/scene_loader.hpp"

namespace {

/// The window (or offscreen surface), the sound and the device the game runs on.
struct Backends {
    std::shared_ptr<engine::SdlFiles> files;
    std::unique_ptr<engine::SdlHost> host;
    std::unique_ptr<engine::AudioBackend> audio;
    engine::SdlMixerAudio* mixer = nullptr;  // the audio above when there is a sound device
    engine::DesktopPlatform device;
};

/// Opens the backends; null, with the reason on the console, when one cannot be opened.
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

int runScenario(const Options& opt, const engine::EngineConfig& config, const engine::Registry& registry,
                Backends& b, const AppDefinition& app) {
    // A scenario says for itself which scene it starts; `start` alone is the app's first scene.
    AppLauncher launcher(config, registry, b.device, *b.audio, b.host->renderer(), app.defaultScene);
    launcher.useScriptedDevice();
    std::optional<std::filesystem::path> shots;
    if (!opt.screenshots.empty()) shots = opt.screenshots;
    engine::ScenarioRunner runner(opt.scenario, launcher, shots, opt.lang.empty() ? "en" : opt.lang);
    const int status = runner.run(std::cerr);
    launcher.close();
    return status;
}

int runGame(const Options& opt, const engine::EngineConfig& config, const engine::Registry& registry, Backends& b,
            const AppDefinition& app) {
    engine::Engine game(config, registry, b.device, *b.audio, b.host->renderer());
    game.startScene(opt.scene.empty() ? app.defaultScene : opt.scene);
    GameLoop loop(game, *b.host, b.mixer);
    runDesktopLoop(loop);  // the snapshot is on disk when this returns
    if (!opt.headless) {
        // Closing the window ends the game at once: the rest is only letting go of
        // memory and devices, which the system does faster (closing audio can take seconds).
        std::_Exit(0);
    }
    return 0;
}

}  // namespace

int runApp(int argc, char** argv, const AppDefinition& app) {
    Options opt;
    if (auto status = parseCommandLine(argc, argv, app, opt)) return *status;
    engine::EngineConfig config = engineConfig(opt);
    SessionLogs logs;
    if (!logs.open(opt, config.saveDir, app.name)) return 2;

    engine::Registry registry;
    app.registerClasses(registry);
    auto backends = openBackends(opt, config, app.name);
    if (!backends) return 1;
    try {
        return opt.scenario.empty() ? runGame(opt, config, registry, *backends, app)
                                    : runScenario(opt, config, registry, *backends, app);
    } catch (const engine::SceneError& e) {
        std::cerr << app.name << ": the scene files have " << e.problems().size() << " problem(s):\n";
        for (const auto& p : e.problems()) std::cerr << "  " << p << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << app.name << ": " << e.what() << "\n";
        return 1;
    }
}
