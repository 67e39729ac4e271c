#include "app_launcher.hpp"

#include <optional>

#include "app_main.hpp"
#include "app_options.hpp"
#include "backends.hpp"
#include "engine/core/languages.hpp"
#include "process_guards.hpp"
#include "engine/app/sdl_host.hpp"
#include "engine/audio/sdl_mixer_audio.hpp"
#include "engine/render/sdl_renderer.hpp"

engine::Engine& AppLauncher::start(const std::string& scene, const std::string& language) {
    engine_.reset();
    lock_.reset();  // a relaunch in this process takes the folder afresh, as a new process would
    lock_ = lockSaveFolder(config_.saveDir);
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

int runScenarioFile(const Options& opt, const engine::EngineConfig& config, const engine::Registry& registry,
                    Backends& backends, const AppDefinition& app, std::ostream& err) {
    // A scenario says for itself which scene it starts; `start` alone is the app's first scene.
    AppLauncher launcher(config, registry, backends.device, *backends.audio, backends.host->renderer(), app.defaultScene);
    launcher.useScriptedDevice();
    if (backends.mixer) backends.mixer->open();  // a scenario in a window is heard from its start
    std::optional<std::filesystem::path> shots;
    if (!opt.screenshots.empty()) shots = opt.screenshots;
    engine::ScenarioRunner runner(opt.scenario, launcher, shots, opt.lang.empty() ? std::string(engine::fallbackLanguage().code) : opt.lang);
    const int status = runner.run(err);
    launcher.close();
    return status;
}
