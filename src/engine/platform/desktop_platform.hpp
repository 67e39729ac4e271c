#pragma once
#include <chrono>

#include "engine/platform/platform.hpp"

namespace engine {

/// The real device through SDL: preferred locale, the system browser, and
/// reachability from the system's routing (a route out means online; in a page,
/// the browser's word), asked at most once a second: the game asks every frame.
class DesktopPlatform final : public Platform {
public:
    [[nodiscard]] std::string systemLanguage() const override;
    [[nodiscard]] Reachability reachability() const override;
    bool openUrl(const std::string& url) override;
    /// The device said its network changed: the next question is answered afresh.
    void networkChanged() noexcept { read_ = false; }

private:
    [[nodiscard]] static Reachability readRoutes();
    mutable Reachability last_ = Reachability::NotReachable;
    mutable std::chrono::steady_clock::time_point readAt_{};
    mutable bool read_ = false;
};

}  // namespace engine
