#pragma once
// One launch after another of the app in this process, for the scenario runner.
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "engine/app/engine.hpp"
#include "engine/scenario/scenario.hpp"
#include "engine/store/save_folder_lock.hpp"

class AppLauncher final : public engine::Launcher {
public:
    AppLauncher(engine::EngineConfig config, const engine::Registry& registry, engine::Platform& platform,
                engine::AudioBackend& audio, engine::Renderer& renderer, std::string defaultScene)
        : config_(std::move(config)), registry_(registry), platform_(platform), audio_(audio), renderer_(renderer),
          defaultScene_(std::move(defaultScene)) {}

    /// Scenarios drive a scripted device: language, network and opened addresses are theirs.
    void useScriptedDevice() { scriptedDevice_ = true; }

    engine::Engine& start(const std::string& scene, const std::string& language) override;
    void close() override {
        if (engine_) engine_->shutdown();
        engine_.reset();
        lock_.reset();
    }
    void kill() override {
        engine_.reset();
        lock_.reset();  // the system lets go of a killed process's lock
    }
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
    std::optional<engine::SaveFolderLock> lock_;
    engine::ScriptedPlatform scripted_;
    bool scriptedDevice_ = false;
};

struct Backends;
struct Options;
struct AppDefinition;

/// Runs the scenario of the options on the backends; failures go to `err`. Returns the exit status.
int runScenarioFile(const Options& opt, const engine::EngineConfig& config, const engine::Registry& registry,
                    Backends& backends, const AppDefinition& app, std::ostream& err);
