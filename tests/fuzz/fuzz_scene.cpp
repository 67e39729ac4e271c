// The scene loader on any text: it loads a scene or lists problems, nothing else.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/app/engine.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/log.hpp"
#include "engine/files/game_files.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/registry.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_loader.hpp"
#include "fixture_behaviours.hpp"

namespace {

struct World {
    engine::Registry registry;
    engine::ScriptedPlatform platform;
    engine::RecordingAudio audio;
    engine::NullRenderer renderer;
    engine::FolderFiles files{WARDROBE_FIXTURE_DATA};
    std::map<std::string, std::string> strings{{"hello", "Hello"}};
    std::unique_ptr<engine::Engine> engine;
    World() {
        fixture::registerFixture(registry);
        engine::EngineConfig config;
        config.dataDir = WARDROBE_FIXTURE_DATA;
        config.saveDir = "/nonexistent/wardrobe-fuzz";  // never written: no flag is set
        engine = std::make_unique<engine::Engine>(config, registry, platform, audio, renderer);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World* world = new World;  // lives for the whole run
    static const int quiet = engine::Log::addSink([](engine::LogLevel, const std::string&) {});
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const engine::SceneSources sources{WARDROBE_FIXTURE_DATA, &world->registry, &world->strings, &world->files};
    try {
        auto scene = engine::loadSceneText(text, "fuzz.json", "Fuzz", *world->engine, sources);
    } catch (const engine::SceneError&) {
        // listed problems: the expected way to say no
    }
    return 0;
}
