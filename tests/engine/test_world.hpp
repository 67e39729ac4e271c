#pragma once
// A whole engine on null backends with a scratch data folder, so tests load
// real scene files from text and step real frames.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/engine.hpp"
#include "engine/audio/audio.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/registry.hpp"
#include "engine/scene/scene.hpp"

namespace testing_support {

class TestWorld {
public:
    TestWorld();
    /// Uses an existing data folder (the game's own) instead of a scratch one.
    explicit TestWorld(std::filesystem::path dataDir);
    ~TestWorld();

    /// Writes data/scenes/NAME.json and an empty sound file per clip name given.
    void writeScene(const std::string& name, const std::string& json);
    void addSounds(const std::vector<std::string>& clips);
    void addPicture(const std::string& path);
    /// A new engine (as at app launch) on the same folders, showing scene NAME.
    engine::Engine& start(const std::string& name);
    void frames(int n, std::vector<engine::InputEvent> first = {});
    /// Press and release at a canvas point over two frames.
    void tapAt(engine::Vec2 canvas);
    /// Removes the save folder once the writes still going into it are done.
    void removeSave();

    engine::Engine& engine() { return *engine_; }
    engine::Scene& scene() { return *engine_->scene(); }
    engine::SceneObject& obj(const std::string& name);

    engine::Registry registry;
    engine::ScriptedPlatform platform;
    engine::RecordingAudio audio;
    engine::NullRenderer renderer;
    std::function<bool(const std::string&)> sceneArriving;  // handed to the next start()
    std::filesystem::path root, data, save;

private:
    std::unique_ptr<engine::Engine> engine_;
    long frameCount_ = 0;  // time since the app started runs on across launches, like a process's
};

}  // namespace testing_support
