#include "engine/app/engine.hpp"

#include <set>
#include <unordered_map>

#include "engine/ads/ad_overlay.hpp"
#include "engine/ads/house_ad.hpp"
#include "engine/ads/local_ads.hpp"
#include "engine/ads/local_consent.hpp"
#include "engine/core/languages.hpp"
#include "engine/core/log.hpp"
#include "engine/files/game_files.hpp"
#include "engine/render/frame_fingerprint.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/scene_drawer.hpp"
#include "engine/scene/registry.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_loader.hpp"
#include "engine/store/durable_file.hpp"
#include "engine/store/progress_store.hpp"

#include <nlohmann/json.hpp>

namespace engine {

Engine::Engine(EngineConfig config, const Registry& registry, Platform& platform, AudioBackend& audio, Renderer& renderer)
    : config_(std::move(config)), registry_(registry), platform_(platform), audio_(audio), renderer_(renderer) {
    registry_.resetClassWideState();  // a launch starts from what a new process has
    if (!config_.files) config_.files = std::make_shared<FolderFiles>(config_.dataDir);
    settings_.load(files(), "settings.json", config_.saveDir / "settings.json");
    // The command line, then the player's choice in the menu, then the device.
    language_ = config_.language;
    if (language_.empty()) language_ = settings_.get("language");
    // Every language without a row of its own reads the fallback's texts.
    language_ = language_.empty() ? languageForDevice(platform_.systemLanguage()).code : languageOrFallback(language_).code;
    loadStrings();
    renderer_.setLanguage(language_);
    store_ = std::make_unique<ProgressStore>(config_.saveDir);
    makeServices();
    const Vec2 out = renderer_.outputSize();
    setWindowSize(out);
}

Engine::~Engine() {
    if (scene_) audio_.stopAll(*scene_);
}

AdClient& Engine::ads() noexcept { return *ads_; }
ConsentClient& Engine::consent() noexcept { return *consent_; }

void Engine::makeServices() {
    // Behaviour from the settings; a scenario may change it later.
    LocalAdsConfig ads;
    if (const auto mode = settings_.get("ads.mode"); !mode.empty()) {
        if (auto m = adsModeFrom(mode)) ads.mode = *m;
        else Log::error("settings: ads.mode \"" + mode + "\" is not " + choiceNames(kAdsModes) + "; using fill");
    }
    auto seconds = [this](const char* key, float fallback) {
        const std::string text = settings_.get(key);
        if (text.empty()) return fallback;
        try {
            const float v = std::stof(text);
            if (v >= 0 && v < 600) return v;
        } catch (const std::exception&) {
        }
        Log::error(std::string("settings: ") + key + " \"" + text + "\" is not a number of seconds; using " + std::to_string(fallback));
        return fallback;
    };
    ads.loadDelay = seconds("ads.delay", ads.loadDelay);
    ads.countdown = seconds("ads.countdown", ads.countdown);
    ConsentMode consent = ConsentMode::Required;
    if (const auto mode = settings_.get("consent.mode"); !mode.empty()) {
        if (auto m = consentModeFrom(mode)) consent = *m;
        else Log::error("settings: consent.mode \"" + mode + "\" is not " + choiceNames(kConsentModes) + "; using required");
    }
    ads_ = std::make_unique<LocalAdService>(ads);
    consent_ = std::make_unique<LocalConsentService>(config_.saveDir / "ConsentChoice", consent);
    AdOverlay::House house;
    house.picture = houseAdPicture(settings_.get("ads.house.picture"), files());
    house.open = [this, address = houseAdLink(settings_.get("ads.house.link"))] {
        if (!address.empty()) platform_.openUrl(address);
    };
    overlay_ = std::make_unique<AdOverlay>(*ads_, *consent_, strings_, house, renderer_);
}

void Engine::loadStrings() {
    // A folder or anything else in the file's place throws, naming it; no file at all is only
    // a problem to a scene that looks a text up, which then names the file, not each key.
    const std::string file = "strings/" + language_ + ".json";
    strings_.clear();
    stringsMissing_.clear();
    if (files().present(file)) strings_ = readStringTable(files(), file);
    else stringsMissing_ = "its texts cannot be looked up: " + files().describe(file) + " does not exist";
}

void Engine::setWindowSize(Vec2 size) { view_ = ViewTransform::fit(size.x, size.y); }

std::unique_ptr<Scene> Engine::makeScene(const std::string& name, const std::map<std::string, std::string>& strings) {
    SceneSources sources{config_.dataDir, &registry_, &strings, config_.files.get(),
                         &strings == &strings_ ? stringsMissing_ : std::string()};
    auto scene = loadSceneFile("scenes/" + name + ".json", name, *this, sources);
    scene->camera.view = view_;
    return scene;
}

std::vector<std::string> Engine::validateScenes() {
    std::vector<std::string> problems;
    const auto files = this->files().list("scenes", ".json");
    if (files.empty()) return {this->files().describe("scenes") + ": no scene files (or the game files cannot be listed)"};
    // Every language's texts: a key missing from one strings file is a problem too.
    std::vector<std::map<std::string, std::string>> tables{strings_};
    for (const auto& lang : kLanguages) {
        const std::string file = "strings/" + std::string(lang.code) + ".json";
        if (lang.code == language_) continue;
        if (!this->files().present(file)) {
            problems.push_back(this->files().describe(file) + " does not exist");
            continue;
        }
        try {
            tables.push_back(readStringTable(this->files(), file));
        } catch (const DataError& e) {
            problems.emplace_back(e.what());  // one more on the list, which goes on
        }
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
    if (!shot.empty())
        for (SceneObject* o : scene_->allObjects()) o->animator.applyRevealsDone();
    if (languageCarry_ && languageCarry_->scene == name) {
        for (SceneObject* o : scene_->allObjects()) {
            if (auto it = languageCarry_->shown.find(o->name()); it != languageCarry_->shown.end()) o->setActive(it->second);
            if (auto it = languageCarry_->on.find(o->name()); o->toggle && it != languageCarry_->on.end()) o->toggle->isOn = it->second;
        }
    }
    languageCarry_.reset();  // any other load starts the scene as its file and the save have it
    scene_->activate();
}

std::vector<std::pair<std::string, bool>> Engine::savedObjects() const {
    std::vector<std::pair<std::string, bool>> shown;
    if (!scene_) return shown;
    // What a playing reveal will show is saved as shown: a game closed or killed while it plays comes
    // back with what the step revealed.
    std::unordered_map<const SceneObject*, bool> atEnd;
    const auto objects = scene_->allObjects();
    for (SceneObject* o : objects)
        o->animator.forEachShownAtEnd([&atEnd](SceneObject& target, bool on) { atEnd[&target] = on; });
    for (SceneObject* o : objects) {
        if (!o->saved) continue;
        const auto it = atEnd.find(o);
        shown.emplace_back(o->name(), it != atEnd.end() ? it->second : o->activeSelf());
    }
    return shown;
}

void Engine::saveSnapshot() {
    auto shown = savedObjects();
    if (!shown.empty()) store_->saveSnapshot(std::move(shown));
}

void Engine::saveAndWait() {
    saveSnapshot();
    store_->waitForWrites();
}

void Engine::saveSnapshotIfChanged() {
    auto shown = savedObjects();
    if (shown.empty()) return;
    bool same = true;
    for (size_t i = 0; same && i < shown.size(); ++i) same = store_->savedShown(shown[i].first) == shown[i].second;
    if (!same) store_->saveSnapshot(std::move(shown));
}

void Engine::setFlagWithSnapshot(std::string_view key) {
    auto shown = savedObjects();
    if (shown.empty()) store_->setFlag(key);
    else store_->setFlagWithSnapshot(key, std::move(shown));
}

void Engine::handleEvent(const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::Kind::Quit: quit_ = true; break;
        case InputEvent::Kind::Background: saveAndWait(); break;
        case InputEvent::Kind::Resized:
            setWindowSize(e.screen);
            if (scene_) scene_->camera.view = view_;
            redraw_ = true;
            break;
        case InputEvent::Kind::PointerDown: {
            // What the ad and consent services show is over the scene and takes the press first.
            const Vec2 at = view_.screenToCanvas(e.screen);
            overlayPressed_ = overlay_->modal() || overlay_->covers(at);
            if (overlayPressed_) {
                overlay_->press(at);
            } else {
                ripples_.add(at, clock_.time());
                router_.press(*scene_, at);
            }
            break;
        }
        case InputEvent::Kind::PointerMove:
            if (!overlayPressed_) router_.move(*scene_, view_.screenToCanvas(e.screen));
            break;
        case InputEvent::Kind::PointerUp:
            if (overlayPressed_) overlay_->release(view_.screenToCanvas(e.screen));
            else router_.release(*scene_, view_.screenToCanvas(e.screen));
            overlayPressed_ = false;
            break;
        default: break;
    }
}

void Engine::frame(const std::vector<InputEvent>& events, float dt, double realtime, bool draw) {
    store_->poll();  // what the save's writes logged since the last frame
    if (!scene_) return;
    // The services' results and events arrive here, on the main loop, before the scene's phases.
    ads_->advance(dt);
    consent_->advance(dt);
    if (ads_->card()) {
        // A full-screen advertisement: the game waits beneath it, its time stands still.
        for (const auto& e : events) handleEvent(e);
        if (draw && config_.drawing != EngineConfig::Drawing::ForScreenshots) drawIfChanged();
        return;
    }
    clock_.beginFrame(dt, realtime);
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
    if (draw && config_.drawing != EngineConfig::Drawing::ForScreenshots) drawIfChanged();
    // A pick-up a clip reveals a moment after its flag is on disk by the end of that frame, not at the next write.
    if (scene.takeSavedShownChanged()) saveSnapshotIfChanged();
    if (pendingScene_ && !(config_.sceneArriving && config_.sceneArriving(*pendingScene_))) {
        const std::string name = std::move(*pendingScene_);
        pendingScene_.reset();
        switchScene(name);
    }
}

const SceneObject* Engine::pressedNow() const {
    return input_.pointerHeld() && !overlayPressed_ ? router_.lastPressed() : nullptr;
}

void Engine::paint(Renderer& r, const SceneObject* pressed) {
    drawScene(*scene_, r, view_, pressed);
    ripples_.draw(r, view_, clock_.time());
    overlay_->draw(r, view_);
}

void Engine::drawIfChanged() {
    const bool whenChanged = config_.drawing == EngineConfig::Drawing::WhenChanged;
    const bool ahead = renderer_.loadsAhead();
    if (whenChanged || ahead) {
        FrameFingerprint print(renderer_.outputSize());
        paint(print, pressedNow());
        if (whenChanged && !redraw_ && print.value() == drawnPrint_) return;
        // Until what it shows is made, the last frame stays on screen; a later frame asks again.
        // (Listed in a walk of its own: an idle frame, the most common, need not list anything.)
        if (ahead) {
            needs_.clear();
            FrameFingerprint lister(renderer_.outputSize(), &needs_);
            paint(lister, pressedNow());
            if (!renderer_.prepare(needs_)) {
                ++framesWaited_;
                return;
            }
        }
        drawnPrint_ = print.value();
    }
    redraw_ = false;
    renderer_.beginFrame();
    paint(renderer_, pressedNow());
    renderer_.endFrame();
    if (!renderer_.frameShown()) {
        // Only its kept bottom was made (the last frame stays on screen): the rest on the next frame.
        ++framesWaited_;
        drawnPrint_ = 0;
        redraw_ = true;
        return;
    }
    ++framesDrawn_;
    if (renderer_.drewStandIns()) redraw_ = true;  // until each picture is shown its own size
}

bool Engine::screenshot(const std::filesystem::path& file, std::string& error) {
    if (!scene_) {
        error = "no scene";
        return false;
    }
    // Drawn afresh and read before presenting: a presented window buffer is undefined.
    renderer_.beginFrame();
    paint(renderer_, nullptr);
    const bool ok = renderer_.screenshot(file, error);
    renderer_.endFrame();
    redraw_ = true;  // a window shows the screenshot's frame now, which may differ from the last drawn
    return ok;
}

void Engine::chooseLanguage(const std::string& language) {
    const std::string chosen(languageOrFallback(language).code);
    const auto file = config_.saveDir / "settings.json";
    std::map<std::string, std::string> user;
    bool keep = true;
    std::error_code ec;
    try {
        if (std::filesystem::exists(file, ec)) user = readStringTable(file);
    } catch (const DataError& e) {
        // A damaged settings file is not written over: the choice holds for this run only.
        Log::error(std::string("Cannot keep the language choice: ") + e.what());
        keep = false;
    }
    if (keep) {
        user["language"] = chosen;
        std::filesystem::create_directories(config_.saveDir, ec);
        const auto written = writeFileDurably(file, nlohmann::json(user).dump(1) + "\n");
        if (!written) Log::error("Cannot keep the language choice: " + written.error);
    }
    settings_.set("language", chosen);
    if (chosen == language_ || !scene_) return;
    language_ = chosen;
    loadStrings();
    renderer_.setLanguage(language_);
    Log::info("Language " + language_);
    saveSnapshot();
    // Only the words change: an open menu and the item in hand stay as they were.
    LanguageCarry carry{scene_->name(), {}, {}};
    for (SceneObject* o : scene_->allObjects()) {
        carry.shown[o->name()] = o->activeSelf();
        if (o->toggle) carry.on[o->name()] = o->toggle->isOn;
    }
    languageCarry_ = std::move(carry);
    loadScene(scene_->name());
}

void Engine::shutdown() {
    saveAndWait();
    if (scene_) audio_.stopAll(*scene_);
}

}  // namespace engine
