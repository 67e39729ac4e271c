// One frame (starts, input, updates, physics, sequences, animation, music,
// drawing through a counting renderer) of a scene with 1,000 shown objects:
// drawn every frame, and idle (nothing changed, so only the fingerprint walk).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/app/engine.hpp"
#include "engine/audio/audio.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/registry.hpp"

namespace {

/// Counts draw calls so the drawing walk cannot be optimised away.
class CountingRenderer final : public engine::Renderer {
public:
    [[nodiscard]] engine::Vec2 outputSize() const override { return {1080, 1920}; }
    void beginFrame() override {}
    void setClip(const engine::Rect&) override {}
    void fillRect(const engine::Rect&, engine::Color, float) override { ++calls; }
    void drawPicture(const std::string&, const engine::Rect&, engine::Color, float) override { ++calls; }
    void drawText(const engine::Text&, const engine::Rect&, float) override { ++calls; }
    std::vector<std::string> layoutText(const engine::Text&, float) override { return {}; }
    void drawLine(engine::Vec2, engine::Vec2, float, engine::Color) override { ++calls; }
    void endFrame() override {}
    bool screenshot(const std::filesystem::path&, std::string&) override { return false; }
    long calls = 0;
};

// Times only the e.frame() calls; writing the scene and startScene happen before the state loop.
// Google Benchmark may call this several times with different iteration counts, and each call
// makes its own folder, engine and renderer, so the draw count starts from zero.
void frameOf1000Objects(benchmark::State& state, engine::EngineConfig::Drawing drawing) {
    std::random_device rd;
    // The random number keeps runs from sharing a folder.
    const auto root = std::filesystem::temp_directory_path() / ("wardrobe-bench-" + std::to_string(rd()));
    std::filesystem::create_directories(root / "data" / "scenes");
    {
        // The enclosing block closes the stream, so the file is complete before the engine reads
        // it.
        std::ofstream out(root / "data" / "scenes" / "Bench.json");
        out << R"({"objects": [)";
        // 40 views of 25 objects each, nested two deep, like the game's views.
        for (int v = 0; v < 40; ++v) {
            // The view is an object too: 40 x (1 + 24) = 1,000. Commas go before each item but the
            // first, as JSON allows none at the end.
            out << (v ? "," : "") << R"({"name": "View)" << v << R"(", "fill": "#336699", "children": [)";
            // The last child, i = 23, spans 920, 1610 to 1000, 1690, inside the 1080 x 1920
            // output.
            for (int i = 0; i < 24; ++i)
                out << (i ? "," : "") << R"({"name": "o)" << v << "_" << i << R"(", "rect": [)" << (i * 40) << ", " << (i * 70)
                    << R"(, 80, 80], "fill": "#aa3355", "button": {}})";
            out << "]}";
        }
        out << "]}";
    }
    engine::Registry registry;
    engine::ScriptedPlatform platform;
    engine::RecordingAudio audio;
    CountingRenderer renderer;
    engine::EngineConfig config;
    config.dataDir = root / "data";
    config.saveDir = root / "save";
    config.drawing = drawing;
    {
        // Declared after the objects it is given and in its own block, so it is destroyed before
        // them and before the folder is removed.
        engine::Engine e(config, registry, platform, audio, renderer);
        e.startScene("Bench");
        const std::vector<engine::InputEvent> none;
        for (auto _ : state) e.frame(none, 1.0F / 60.0F, 0);
        // An average over the run: 1,000 draws in just one of 10,000 frames would give 0.1.
        state.counters["draws/frame"] = static_cast<double>(renderer.calls) / static_cast<double>(state.iterations());
    }
    std::filesystem::remove_all(root);
}
void BM_FrameOf1000Objects(benchmark::State& state) { frameOf1000Objects(state, engine::EngineConfig::Drawing::EveryFrame); }
void BM_IdleFrameOf1000Objects(benchmark::State& state) { frameOf1000Objects(state, engine::EngineConfig::Drawing::WhenChanged); }
BENCHMARK(BM_FrameOf1000Objects)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleFrameOf1000Objects)->Unit(benchmark::kMicrosecond);

}  // namespace
