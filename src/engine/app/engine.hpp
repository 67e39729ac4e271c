#pragma once
// The engine: owns the services, the current scene and the frame loop.
// One thread. Frame order: starts, input, updates and tweens, physics,
// sequences, animation, music, drawing; a requested scene switch happens
// after the frame.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ads/ad_client.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/data_files.hpp"
#include "engine/input/input.hpp"
#include "engine/input/pointer_router.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/tap_ripple.hpp"
#include "engine/scene/camera.hpp"
#include "engine/scene/scene_services.hpp"

namespace engine {

class GameFiles;
class Registry;
class Renderer;
class Scene;
class ProgressStore;
class LocalAdService;
class LocalConsentService;
class AdOverlay;

struct EngineConfig {
    std::filesystem::path dataDir = "data";
    /// Where the game files are read from; left empty, the folder `dataDir`.
    std::shared_ptr<const GameFiles> files;
    std::filesystem::path saveDir;   // the per-user data folder
    std::string language;            // a code of core/languages.hpp; empty: the device's
    /// When frames are drawn. A window draws a frame only when it would look different from the
    /// last one drawn; headless runs draw only for screenshots; measurements draw every frame.
    enum class Drawing { WhenChanged, EveryFrame, ForScreenshots };
    Drawing drawing = Drawing::WhenChanged;
    /// Whether a scene's files are still on their way (a browser fetches the game scene's while the
    /// title plays): a switch to it waits, the current scene playing on, until they are in.
    std::function<bool(const std::string& scene)> sceneArriving;
};

class Engine final : public SceneServices {
public:
    /// Reads settings, strings and the save file. Throws DataError on a broken data file.
    Engine(EngineConfig config, const Registry& registry, Platform& platform, AudioBackend& audio, Renderer& renderer);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // What scenes and behaviours reach (scene/scene_services.hpp).
    [[nodiscard]] const Clock& clock() const noexcept override { return clock_; }
    [[nodiscard]] const Input& input() const noexcept override { return input_; }
    [[nodiscard]] SceneObject* lastClicked() const noexcept override { return router_.lastClicked(); }
    [[nodiscard]] AudioService& audio() noexcept override { return audio_; }
    [[nodiscard]] ProgressStore& progress() noexcept override { return *store_; }
    [[nodiscard]] Platform& platform() noexcept override { return platform_; }
    [[nodiscard]] const Settings& settings() const noexcept override { return settings_; }
    [[nodiscard]] const std::string& language() const noexcept override { return language_; }
    void chooseLanguage(const std::string& language) override;
    [[nodiscard]] AdClient& ads() noexcept override;
    [[nodiscard]] ConsentClient& consent() noexcept override;
    void loadScene(std::string name) override { pendingScene_ = std::move(name); }
    void saveSnapshot() override;
    void setFlagWithSnapshot(std::string_view key) override;

    [[nodiscard]] ProgressStore& store() noexcept { return *store_; }
    [[nodiscard]] const std::map<std::string, std::string>& strings() const noexcept { return strings_; }
    [[nodiscard]] const EngineConfig& config() const noexcept { return config_; }
    [[nodiscard]] const GameFiles& files() const noexcept { return *config_.files; }
    [[nodiscard]] PointerRouter& pointer() noexcept { return router_; }
    [[nodiscard]] Renderer& renderer() noexcept { return renderer_; }
    /// The advertising and consent services (local, in-process) and what they show.
    [[nodiscard]] LocalAdService& localAds() noexcept { return *ads_; }
    [[nodiscard]] LocalConsentService& localConsent() noexcept { return *consent_; }
    [[nodiscard]] const AdOverlay& adOverlay() const noexcept { return *overlay_; }

    /// Loads (wired to this engine, then dropped) and checks every scene file under
    /// data/scenes; returns all problems.
    [[nodiscard]] std::vector<std::string> validateScenes();
    /// Replaces the current scene at once (start-up). Throws SceneError.
    void startScene(const std::string& name);
    [[nodiscard]] Scene* scene() noexcept { return scene_.get(); }

    /// Saves the snapshot when what is shown differs from the one saved.
    void saveSnapshotIfChanged();
    /// Saves the snapshot and returns once every write is on disk: the app may
    /// be stopped or killed right after (going to the background, closing).
    void saveAndWait();

    /// One step of `dt` seconds. `realtime`: seconds since the app started. `draw`: whether what
    /// changed is drawn at its end (a display frame that runs several steps draws after the last).
    void frame(const std::vector<InputEvent>& events, float dt, double realtime, bool draw = true);
    [[nodiscard]] bool quitRequested() const noexcept { return quit_; }
    void setWindowSize(Vec2 size);
    [[nodiscard]] const ViewTransform& view() const noexcept { return view_; }

    /// The next frame is drawn even if nothing in it changed (the window was uncovered).
    void redraw() noexcept { redraw_ = true; }
    /// Frames drawn so far (not counting screenshots).
    [[nodiscard]] long framesDrawn() const noexcept { return framesDrawn_; }
    /// Frames not drawn because what they show was still being made (the last one stayed up).
    [[nodiscard]] long framesWaited() const noexcept { return framesWaited_; }

    /// The rings drawn where presses landed; while one runs, every frame looks different.
    [[nodiscard]] const TapRipples& ripples() const noexcept { return ripples_; }

    /// Writes the current frame as PNG.
    bool screenshot(const std::filesystem::path& file, std::string& error);

    /// Closing as a user does (window closed, app sent away): the snapshot is saved.
    void shutdown();

private:
    std::unique_ptr<Scene> makeScene(const std::string& name, const std::map<std::string, std::string>& strings);
    void switchScene(const std::string& name);
    void handleEvent(const InputEvent& e);
    /// Everything a frame shows, drawn through `r`; the one place a frame's drawing is described.
    /// `pressed`: the control drawn pressed, if any.
    void paint(Renderer& r, const SceneObject* pressed);
    [[nodiscard]] const SceneObject* pressedNow() const;
    void drawIfChanged();
    void makeServices();
    /// The current language's texts; throws DataError when their file cannot be read.
    void loadStrings();
    /// The own shown flag of every object the scene marks as saved.
    [[nodiscard]] std::vector<std::pair<std::string, bool>> savedObjects() const;

    EngineConfig config_;
    const Registry& registry_;
    Platform& platform_;
    AudioService audio_;
    Renderer& renderer_;
    Settings settings_;
    std::string language_;
    std::map<std::string, std::string> strings_;
    std::string stringsMissing_;  // why there are no strings, when their file is not there
    std::unique_ptr<ProgressStore> store_;
    Clock clock_;
    Input input_;
    PointerRouter router_;
    ViewTransform view_;
    std::unique_ptr<LocalAdService> ads_;
    std::unique_ptr<LocalConsentService> consent_;
    std::unique_ptr<AdOverlay> overlay_;
    bool overlayPressed_ = false;  // the pointer went down on the overlay: its release is the overlay's too
    std::unique_ptr<Scene> scene_;
    std::optional<std::string> pendingScene_;
    /// What the player had on screen when the language changed, put back on the scene loaded again
    /// in the new language: the shown flag of every object and the on state of every toggle, by name.
    struct LanguageCarry {
        std::string scene;
        std::unordered_map<std::string, bool> shown, on;
    };
    std::optional<LanguageCarry> languageCarry_;
    TapRipples ripples_;
    bool quit_ = false;
    bool redraw_ = true;
    std::uint64_t drawnPrint_ = 0;
    long framesDrawn_ = 0;
    long framesWaited_ = 0;
    FrameNeeds needs_;  // kept between frames for its memory
};

}  // namespace engine
