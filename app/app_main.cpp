#include "app_main.hpp"

#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>

#include "app_launcher.hpp"
#include "app_options.hpp"
#include "backends.hpp"
#include "failure_report.hpp"
#include "engine/scene/scene_loader.hpp"
#include "game_loop.hpp"
#include "process_guards.hpp"
#include "session_logs.hpp"
#include "engine/app/engine.hpp"
#include "engine/app/sdl_host.hpp"
#include "engine/render/sdl_renderer.hpp"
#include "engine/scene/registry.hpp"

namespace {

int runGame(const Options& opt, const engine::EngineConfig& config, const engine::Registry& registry, Backends& b,
            const AppDefinition& app) {
    endOnHangupAsOnTerminate();
    engine::Engine game(config, registry, b.device, *b.audio, b.host->renderer());
    // A folder without the sounds a build makes is most likely the source folder: every scene is
    // checked now, so that the player hears why at once and not at the first door.
    std::error_code ec;
    if (!std::filesystem::is_directory(config.dataDir / "sounds", ec))
        if (auto problems = game.validateScenes(); !problems.empty()) throw engine::SceneError(std::move(problems));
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
    // One game per save folder, before anything of the folder is touched (the log files are there too).
    // A scenario takes it at each launch instead.
    std::optional<engine::SaveFolderLock> gameLock;
    if (opt.scenario.empty()) {
        try {
            gameLock = lockSaveFolder(config.saveDir);
        } catch (const std::runtime_error& e) {
            std::cerr << app.name << ": " << e.what() << "\n";
            return 1;
        }
    }
    SessionLogs logs;
    if (!logs.open(opt, config.saveDir, app.name)) return 2;

    engine::Registry registry;
    app.registerClasses(registry);
    auto backends = openBackends(opt, config, app.name);
    if (!backends) return 1;
    try {
        return opt.scenario.empty() ? runGame(opt, config, registry, *backends, app)
                                    : runScenarioFile(opt, config, registry, *backends, app, std::cerr);
    } catch (const std::exception&) {
        describeFailure(std::cerr, app.name, config.dataDir);
        return 1;
    }
}
