#include "engine/app/engine.hpp"

#include <set>

#include "engine/core/log.hpp"
#include "engine/files/game_files.hpp"
#include "engine/render/frame_fingerprint.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/scene_drawer.hpp"
#include "engine/scene/registry.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_loader.hpp"
#include "engine/store/progress_store.hpp"

namespace engine {

Engine::Engine(EngineConfig config, const Registry& registry, Platform& platform, AudioBackend& audio, Renderer& renderer)
    : config_(std::move(config)), registry_(registry), platform_(platform), audio_(audio), renderer_(renderer) {
    registry_.resetClassWideState();  // a launch starts from what a new process has
    if (!config_.files) config_.files = std::make_shared<FolderFiles>(config_.dataDir);
    settings_.load(files(), "settings.json", config_.saveDir / "settings.json");
    language_ = config_.language.empty() ? platform_.systemLanguage() : config_.language;
    language_ = language_ == "ja" ? "ja" : "en";  // every other language reads English
    if (const std::string strings = "strings/" + language_ + ".json"; files().exists(strings)) strings_ = readStringTable(files(), strings);
    store_ = std::make_unique<ProgressStore>(config_.saveDir);
    const Vec2 out = renderer_.outputSize();
    setWindowSize(out);
}

Engine::~Engine() {
    if (scene_) audio_.stopAll(*scene_);
}

void Engine::setWindowSize(Vec2 size) { view_ = ViewTransform::fit(size.x, size.y); }

std::unique_ptr<Scene> Engine::makeScene(const std::string& name, const std::map<std::string, std::string>& strings) const {
    SceneSources sources{config_.dataDir, &registry_, &strings, config_.files.get()};
    auto scene = loadSceneFile("scenes/" + name + ".json", name, const_cast<Engine&>(*this), sources);
    scene->camera.view = view_;
    return scene;
}

std::vector<std::string> Engine::validateScenes() const {
    std::vector<std::string> problems;
    const auto files = this->files().list("scenes", ".json");
    if (files.empty()) return {this->files().describe("scenes") + ": no scene files (or the game files cannot be listed)"};
    // Every language's texts: a key missing from one strings file is a problem too.
    std::vector<std::map<std::string, std::string>> tables{strings_};
    for (const char* lang : {"ja", "en"}) {
        const std::string file = "strings/" + std::string(lang) + ".json";
        if (lang != language_ && this->files().exists(file)) tables.push_back(readStringTable(this->files(), file));
    }
    std::set<std::string> seen;
    for (const auto& table : tables)
        for (const auto& f : files) {
            try {
                (void)makeScene(f.substr(0, f.size() - 5), table);
            } catch (const SceneError& e) {
                for (const auto& p : e.problems())
                    if (seen.insert(p).second) problems.push_back(p);
            }
        }
    return problems;
}

void Engine::startScene(const std::string& name) { switchScene(name); }

void Engine::switchScene(const std::string& name) {
    auto next = makeScene(name, strings_);  // a broken file leaves the current scene as it is
    if (scene_) audio_.stopAll(*scene_);
    router_.forget();
    scene_.reset();  // ends the old scene with every sequence still running in it
    scene_ = std::move(next);
    // The snapshot comes back before any behaviour starts or the player can act.
    const auto& shot = store_->snapshot();
    for (SceneObject* o : scene_->allObjects()) {
        if (!o->saved) continue;
        if (auto it = shot.find(o->name()); it != shot.end()) o->setActive(it->second);
    }
    scene_->activate();
}

void Engine::saveSnapshot() {
    if (!scene_) return;
    std::vector<std::pair<std::string, bool>> shown;
    for (SceneObject* o : scene_->allObjects())
        if (o->saved) shown.emplace_back(o->name(), o->activeSelf());
    if (!shown.empty()) store_->saveSnapshot(shown);
}

void Engine::handleEvent(const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::Kind::Quit: quit_ = true; break;
        case InputEvent::Kind::Background: saveSnapshot(); break;
        case InputEvent::Kind::Resized:
            setWindowSize(e.screen);
            if (scene_) scene_->camera.view = view_;
            redraw_ = true;
            break;
        case InputEvent::Kind::PointerDown: router_.press(*scene_, view_.screenToCanvas(e.screen)); break;
        case InputEvent::Kind::PointerMove: router_.move(*scene_, view_.screenToCanvas(e.screen)); break;
        case InputEvent::Kind::PointerUp: router_.release(*scene_, view_.screenToCanvas(e.screen)); break;
        default: break;
    }
}

void Engine::frame(const std::vector<InputEvent>& events, float dt, double realtime) {
    clock_.beginFrame(dt, realtime);
    if (!scene_) return;
    Scene& scene = *scene_;
    scene.runStarts();
    input_.beginFrame(events);
    for (const auto& e : events) handleEvent(e);
    if (input_.pointerHeld()) router_.dragFrame();
    scene.runStarts();  // objects shown by a press start before their first update
    scene.runUpdates();
    scene.tweens().advance(dt);
    scene.physics.step(scene, dt);
    scene.sequencer().resumeDue();
    scene.advanceAnimations(dt);
    audio_.syncMusic(scene);
    renderer_.advance(dt);
    if (config_.drawing != EngineConfig::Drawing::ForScreenshots) drawIfChanged();
    if (pendingScene_) {
        const std::string name = std::move(*pendingScene_);
        pendingScene_.reset();
        switchScene(name);
    }
}

void Engine::paint(Renderer& r) {
    drawScene(*scene_, r, view_, input_.pointerHeld() ? router_.lastPressed() : nullptr);
}

void Engine::drawIfChanged() {
    if (config_.drawing == EngineConfig::Drawing::WhenChanged) {
        FrameFingerprint print(renderer_.outputSize());
        paint(print);
        if (!redraw_ && print.value() == drawnPrint_) return;
        drawnPrint_ = print.value();
    }
    redraw_ = false;
    renderer_.beginFrame();
    paint(renderer_);
    renderer_.endFrame();
    ++framesDrawn_;
}

bool Engine::screenshot(const std::filesystem::path& file, std::string& error) {
    if (!scene_) {
        error = "no scene";
        return false;
    }
    // Drawn afresh and read before presenting: a presented window buffer is undefined.
    renderer_.beginFrame();
    drawScene(*scene_, renderer_, view_, nullptr);
    const bool ok = renderer_.screenshot(file, error);
    renderer_.endFrame();
    redraw_ = true;  // a window shows the screenshot's frame now, which may differ from the last drawn
    return ok;
}

void Engine::shutdown() {
    saveSnapshot();
    if (scene_) audio_.stopAll(*scene_);
}

}  // namespace engine
