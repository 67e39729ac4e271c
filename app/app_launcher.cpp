#include "app_launcher.hpp"

engine::Engine& AppLauncher::start(const std::string& scene, const std::string& language) {
    engine_.reset();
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
