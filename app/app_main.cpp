#include "app_main.hpp"

#include <SDL.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>

#include "data_folder.hpp"
#include "engine/app/app_events.hpp"
#include "engine/app/engine.hpp"
#include "engine/app/sdl_host.hpp"
#include "engine/audio/sdl_mixer_audio.hpp"
#include "engine/core/languages.hpp"
#include "engine/core/log.hpp"
#include "engine/core/log_file.hpp"
#include "engine/files/sdl_files.hpp"
#include "engine/platform/desktop_platform.hpp"
#include "engine/render/game_font.hpp"
#include "engine/render/sdl_renderer.hpp"
#include "engine/scenario/scenario.hpp"
#include "engine/scene/registry.hpp"
#include "engine/scene/scene_loader.hpp"

namespace {

struct Options {
    bool headless = false;
    bool drawFrames = false;
    bool verbose = false;
    std::string scenario;
    std::string saveDir;
    std::string dataDir;
    std::string screenshots;
    std::string logFile;
    std::string lang;
    std::string scene;
};

std::filesystem::path defaultDataDir() {
#ifdef __ANDROID__
    return {};  // the app package's assets are the data folder
#endif
    if (char* base = SDL_GetBasePath()) {
        const std::filesystem::path dir(base);
        SDL_free(base);
        return findDataDir(dir);
    }
    return "data";
}

std::filesystem::path defaultSaveDir() {
    if (char* pref = SDL_GetPrefPath("wardrobe-of-worlds", "WardrobeOfWorlds")) {
        std::filesystem::path p(pref);
        SDL_free(pref);
        return p;
    }
    return std::filesystem::current_path() / "save";
}

/// One launch after another of the app in this process.
class AppLauncher final : public engine::Launcher {
public:
    AppLauncher(engine::EngineConfig config, const engine::Registry& registry, engine::Platform& platform,
                engine::AudioBackend& audio, engine::Renderer& renderer, std::string defaultScene)
        : config_(std::move(config)), registry_(registry), platform_(platform), audio_(audio), renderer_(renderer),
          defaultScene_(std::move(defaultScene)) {}

    /// Scenarios drive a scripted device: language, network and opened addresses are theirs.
    void useScriptedDevice() { scriptedDevice_ = true; }

    engine::Engine& start(const std::string& scene, const std::string& language) override {
        engine_.reset();
        auto config = config_;
        // A scripted device carries the language, so a choice made in the menu can win over it.
        if (scriptedDevice_) {
            config.language.clear();
            if (!language.empty()) scripted_.language = language;
        } else if (!language.empty()) {
            config.language = language;
        }
        engine::Platform& device = scriptedDevice_ ? static_cast<engine::Platform&>(scripted_) : platform_;
        engine_ = std::make_unique<engine::Engine>(config, registry_, device, audio_, renderer_);
        engine_->startScene(scene.empty() ? defaultScene_ : scene);
        return *engine_;
    }
    void close() override {
        if (engine_) engine_->shutdown();
        engine_.reset();
    }
    void kill() override { engine_.reset(); }
    engine::Engine* running() override { return engine_.get(); }
    engine::ScriptedPlatform& platform() override { return scripted_; }

private:
    engine::EngineConfig config_;
    const engine::Registry& registry_;
    engine::Platform& platform_;
    engine::AudioBackend& audio_;
    engine::Renderer& renderer_;
    std::string defaultScene_;
    std::unique_ptr<engine::Engine> engine_;
    engine::ScriptedPlatform scripted_;
    bool scriptedDevice_ = false;
};

}  // namespace

int runApp(int argc, char** argv, const AppDefinition& app) {
    Options opt;
    CLI::App cli{"Wardrobe of Worlds: a point-and-click escape room in a closet of picture worlds.", app.name};
    cli.set_version_flag("--version", app.name + " " + app.version);
    cli.add_flag("--headless", opt.headless, "run without a window (offscreen drawing, no sound, fixed 1/60 s frames)");
    cli.add_flag("--draw-frames", opt.drawFrames, "headless: draw every frame as a window would (for measurements)");
    cli.add_option("--scenario", opt.scenario, "run a scenario file and exit 0 when every line holds")->check(CLI::ExistingFile);
    cli.add_option("--save-dir", opt.saveDir, "folder of the save file (default: the per-user data folder)");
    cli.add_option("--data", opt.dataDir, "folder with scenes, art, strings, settings and sounds")->check(CLI::ExistingDirectory);
    cli.add_option("--screenshots", opt.screenshots, "folder for scenario screenshots");
    cli.add_option("--log", opt.logFile, "append every log line to this file");
    cli.add_flag("--verbose", opt.verbose, "echo every log line on the console, not only errors");
    cli.add_option("--lang", opt.lang, "language of texts and pictures")->check(CLI::IsMember(engine::languageCodes()));
    cli.add_option("--scene", opt.scene, "start this scene instead of the first one");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << cli.help();
        return 0;
    } catch (const CLI::CallForVersion&) {
        std::cout << app.name << " " << app.version << "\n";
        return 0;
    } catch (const CLI::ParseError& e) {
        std::string what = e.what();
        if (auto nl = what.find('\n'); nl != std::string::npos) what = what.substr(0, nl);
        std::cerr << app.name << ": " << what << " (see --help)\n";
        return 2;
    }

    const bool scenario = !opt.scenario.empty();
    engine::EngineConfig config;
    config.dataDir = opt.dataDir.empty() ? defaultDataDir() : std::filesystem::path(opt.dataDir);
    config.saveDir = opt.saveDir.empty() ? defaultSaveDir() : std::filesystem::path(opt.saveDir);
    config.language = opt.lang;
    // Nobody sees a headless frame but a screenshot; --draw-frames draws every one, for measurements.
    using Drawing = engine::EngineConfig::Drawing;
    config.drawing = opt.drawFrames ? Drawing::EveryFrame : opt.headless ? Drawing::ForScreenshots : Drawing::WhenChanged;

    // The console gets errors only (all with --verbose); every line goes to the log files:
    // this session's in the per-user data folder when there is a window, and --log FILE.
    std::vector<std::unique_ptr<engine::LogFile>> logFiles;
    if (!opt.logFile.empty()) {
        std::string why;
        if (!logFiles.emplace_back(std::make_unique<engine::LogFile>(opt.logFile))->open(why)) {
            std::cerr << app.name << ": cannot open the log file " << opt.logFile << ": " << why << "\n";
            return 2;
        }
    }
    if (!opt.headless) {
        // The last session's log is kept beside this one's, so a crash can still be read after a restart.
        const auto session = config.saveDir / "wardrobe.log";
        std::error_code ec;
        std::filesystem::create_directories(config.saveDir, ec);
        std::filesystem::rename(session, config.saveDir / "wardrobe.previous.log", ec);
        std::string why;
        auto file = std::make_unique<engine::LogFile>(session);
        if (file->open(why)) logFiles.push_back(std::move(file));
        else std::cerr << app.name << ": cannot write the log file " << session.string() << ": " << why << "\n";
    }
    const bool verbose = opt.verbose;
    engine::Log::addSink([&logFiles, verbose](engine::LogLevel level, const std::string& text) {
        for (auto& out : logFiles) out->write(level, text);
        if (level == engine::LogLevel::Error) SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s", text.c_str());
        else if (verbose) SDL_Log("%s", text.c_str());
    });

    engine::Registry registry;
    app.registerClasses(registry);

    // Every game file through SDL's streams: a folder here, the app package on a phone.
    auto files = std::make_shared<engine::SdlFiles>(config.dataDir.string());
    config.files = files;
    std::string why;
    auto fonts = engine::loadGameFonts(*files, why);
    if (!fonts) {
        std::cerr << app.name << ": " << why << "\n";
        return 1;
    }

    std::unique_ptr<engine::SdlHost> host;
    try {
        host = std::make_unique<engine::SdlHost>(opt.headless, files, std::move(*fonts));
    } catch (const std::exception& e) {
        std::cerr << app.name << ": " << e.what() << "\n";
        return 1;
    }

    std::unique_ptr<engine::AudioBackend> audio;
    engine::SdlMixerAudio* mixer = nullptr;
    if (opt.headless) {
        audio = std::make_unique<engine::RecordingAudio>();
    } else {
        auto sdlAudio = std::make_unique<engine::SdlMixerAudio>(files);
        mixer = sdlAudio.get();
        audio = std::move(sdlAudio);
    }
    engine::DesktopPlatform desktop;

    try {
        if (scenario) {
            // A scenario says for itself which scene it starts; `start` alone is the app's first scene.
            AppLauncher launcher(config, registry, desktop, *audio, host->renderer(), app.defaultScene);
            launcher.useScriptedDevice();
            std::optional<std::filesystem::path> shots;
            if (!opt.screenshots.empty()) shots = opt.screenshots;
            engine::ScenarioRunner runner(opt.scenario, launcher, shots, opt.lang.empty() ? std::string(engine::fallbackLanguage().code) : opt.lang);
            const int status = runner.run(std::cerr);
            launcher.close();
            return status;
        }

        engine::Engine game(config, registry, desktop, *audio, host->renderer());
        game.startScene(opt.scene.empty() ? app.defaultScene : opt.scene);
        std::mutex frameLock;  // a phone's lifecycle events arrive on its own thread
        engine::SdlAppEvents lifecycle(frameLock, {
            [&game] { game.saveSnapshot(); },
            [mixer] { if (mixer) mixer->pauseAll(); },
            [mixer] { if (mixer) mixer->resumeAll(); },
            [&host] { host->renderer().dropTextures(); },
            [&host] { host->renderer().dropTextures(); },
            [&game] { game.redraw(); },
        });
        std::vector<engine::InputEvent> events;
        // One frame per display refresh at most, vsync or not (a frame that looks like the last
        // one is not drawn at all); headless, 60 per second of fixed length.
        const double period = 1.0 / (opt.headless ? 60.0 : host->refreshRate());
        double last = host->seconds();
        double next = last;
        long frames = 0;
        while (!game.quitRequested() && !lifecycle.terminating()) {
            events.clear();
            host->poll(events);
            lifecycle.apply();
            if (host->takeExposed()) game.redraw();
            const double now = host->seconds();
            float dt = opt.headless ? 1.0F / 60.0F : static_cast<float>(std::min(now - last, 0.1));
            last = now;
            ++frames;
            {
                const std::lock_guard lock(frameLock);
                game.frame(events, dt, opt.headless ? static_cast<double>(frames) / 60.0 : now);
            }
            next += period;
            if (next < host->seconds() - period) next = host->seconds();  // fell behind: do not race to catch up
            host->waitUntil(next);
        }
        const std::lock_guard lock(frameLock);
        game.shutdown();  // the snapshot is on disk when this returns
        if (!opt.headless) {
            // Closing the window ends the game at once: the rest is only letting go of
            // memory and devices, which the system does faster (closing audio can take seconds).
            std::_Exit(0);
        }
        return 0;
    } catch (const engine::SceneError& e) {
        std::cerr << app.name << ": the scene files have " << e.problems().size() << " problem(s):\n";
        for (const auto& p : e.problems()) std::cerr << "  " << p << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << app.name << ": " << e.what() << "\n";
        return 1;
    }
}
