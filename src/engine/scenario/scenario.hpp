#pragma once
// Runs a scenario file line by line against the app: launches, restarts,
// kills, taps, drags, waits and checks. The first line that does not hold
// stops the run with "FILE:LINE: " and what was expected and found.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/input/input.hpp"
#include "engine/platform/platform.hpp"

namespace engine {

class Engine;
class SceneObject;

/// Starts and ends launches of the app for the runner.
class Launcher {
public:
    virtual ~Launcher() = default;
    /// Launches with the save dir; `scene` empty means the app's first scene.
    virtual Engine& start(const std::string& scene, const std::string& language) = 0;
    /// Closes the running app as a user would (its shutdown work runs).
    virtual void close() = 0;
    /// Ends the running app abruptly: no shutdown work.
    virtual void kill() = 0;
    [[nodiscard]] virtual Engine* running() = 0;
    [[nodiscard]] virtual ScriptedPlatform& platform() = 0;
};

/// Settings of the local ad and consent services as a scenario sets them.
struct ServiceScript {
    std::string ads = "fill";
    std::string consent = "notrequired";
};

class ScenarioRunner {
public:
    /// `language`: the device language until a `lang` line changes it.
    ScenarioRunner(std::filesystem::path file, Launcher& launcher, std::optional<std::filesystem::path> screenshotsDir,
                   std::string language = std::string(fallbackLanguage().code));
    ~ScenarioRunner();

    /// Runs the whole file; failures are written to `err`. Returns the exit status (0 or 1).
    int run(std::ostream& err);
    [[nodiscard]] const ServiceScript& services() const noexcept { return services_; }

private:
    struct Failure {
        std::string what;
    };
    using Words = std::vector<std::string>;
    struct Command;
    /// The commands, and the checks of `expect`, as tables (scenario.cpp).
    static const std::vector<Command>& commands();
    static const std::vector<Command>& checks();
    int runLines(std::ostream& err);
    void execute(const Words& words, const std::string& line);
    void callHandler(const std::string& name);
    SceneObject& object(const std::string& name);
    void monkey(std::uint64_t seed, long actions);  // in monkey.cpp
    Engine& engine();
    void step(std::vector<InputEvent> events = {});
    void launch(const std::string& scene);
    /// Gives the running app's ad and consent services the behaviour the scenario set.
    void applyServices();
    /// `at`: a canvas point on the object instead of its rect's centre.
    void pressAt(const std::string& objectName, bool requireControl, const std::string& handler, std::optional<Vec2> at = {});
    void dragTo(const std::string& objectName, const std::string& target);
    [[nodiscard]] std::string restOf(const std::string& line, size_t words) const;
    /// From here on, each distinct save written is copied into `dir` (for the harnesses).
    void keepSaves(const std::filesystem::path& dir);

    std::filesystem::path file_;
    Launcher& launcher_;
    std::optional<std::filesystem::path> screenshots_;
    ServiceScript services_;
    std::string language_{fallbackLanguage().code};
    std::string lastScene_;
    bool started_ = false;
    long frames_ = 0;
    int logSink_ = 0;
    std::vector<std::string> log_;
    long errors_ = 0;  // ERROR lines so far
    std::string lastError_;
    size_t logCursor_ = 0;
    std::vector<std::string> cues_;
    size_t cueCursor_ = 0;
    bool keepSaves_ = false;
    std::set<std::string, std::less<>> keptSaves_;
};

}  // namespace engine
