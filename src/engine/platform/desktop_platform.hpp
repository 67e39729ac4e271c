#pragma once
#include "engine/platform/platform.hpp"

namespace engine {

/// The real device through SDL: preferred locale, the system browser, and
/// reachability from the system's routing (a route out means online).
class DesktopPlatform final : public Platform {
public:
    [[nodiscard]] std::string systemLanguage() const override;
    [[nodiscard]] Reachability reachability() const override;
    bool openUrl(const std::string& url) override;
};

}  // namespace engine
