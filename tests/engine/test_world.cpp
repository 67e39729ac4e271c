/*
 * Runs a real engine against a scratch folder, so a test can write scene text, launch, feed input
 * and step time. The write helpers fill the data folder, and start() must come before frames(),
 * tapAt() or obj(), which all go through the engine it makes. Calling start() again acts as a
 * relaunch on the same folders and backends.
 */
#include "test_world.hpp"

#include <fstream>
#include <random>
#include <stdexcept>

#include "engine/store/progress_store.hpp"

namespace testing_support {

TestWorld::TestWorld() {
    std::random_device rd;
    root = std::filesystem::temp_directory_path() / ("wardrobe-test-" + std::to_string(rd()) + std::to_string(rd()));
    data = root / "data";
    save = root / "save";
    std::filesystem::create_directories(data / "scenes");
    std::filesystem::create_directories(data / "sounds");
}

// Delegating first still makes the scratch root, which holds the save folder. Only data is
// redirected, and the destructor deletes root, not data.
TestWorld::TestWorld(std::filesystem::path dataDir) : TestWorld() { data = std::move(dataDir); }

TestWorld::~TestWorld() {
    // The engine goes before its folders do, and the error code keeps a failed removal from
    // throwing out of the destructor.
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

void TestWorld::writeScene(const std::string& name, const std::string& json) {
    std::ofstream(data / "scenes" / (name + ".json")) << json;
}

void TestWorld::addSounds(const std::vector<std::string>& clips) {
    for (const auto& c : clips) std::ofstream(data / "sounds" / (c + ".wav")) << "";
}

void TestWorld::addPicture(const std::string& path) {
    std::filesystem::create_directories((data / path).parent_path());
    std::ofstream(data / path) << "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>";
}

void TestWorld::removeSave() {
    engine::ProgressStore::waitForAllWrites();
    std::filesystem::remove_all(save);
}

engine::Engine& TestWorld::start(const std::string& name) {
    // The old engine is destroyed before the new one is built, so the two never share the save
    // folder.
    engine_.reset();
    engine::EngineConfig config;
    config.dataDir = data;
    config.saveDir = save;
    config.sceneArriving = sceneArriving;
    engine_ = std::make_unique<engine::Engine>(config, registry, platform, audio, renderer);
    engine_->startScene(name);
    return *engine_;
}

void TestWorld::frames(int n, std::vector<engine::InputEvent> first) {
    // Input goes in on the first frame only, so with n of 0 it is dropped.
    for (int i = 0; i < n; ++i) {
        ++frameCount_;
        engine_->frame(i == 0 ? first : std::vector<engine::InputEvent>{}, 1.0F / 60.0F, static_cast<double>(frameCount_) / 60.0);
        // A step is on disk within its frame: what a test reads after a frame has it.
        engine_->store().waitForWrites();
    }
}

void TestWorld::tapAt(engine::Vec2 canvas) {
    const engine::Vec2 s = engine_->view().canvasToScreen(canvas);
    frames(1, {{engine::InputEvent::Kind::PointerDown, s, 0}});
    frames(1, {{engine::InputEvent::Kind::PointerUp, s, 0}});
}

engine::SceneObject& TestWorld::obj(const std::string& name) {
    auto* o = scene().find(name);
    if (!o) throw std::runtime_error("no object " + name);
    return *o;
}

}  // namespace testing_support
