#pragma once
// The load cycle the interstitial and rewarded placements share: empty ->
// loading -> loaded (events subscribed) -> on screen -> closed -> loading
// again. A failed load stays empty until the placement loads again; a failed
// show loads again at once. Each placement gives its own log texts.
#include <optional>
#include <string>

#include "engine/ads/ad_client.hpp"
#include "game/ads/ad_request.hpp"

namespace engine {
class SceneServices;
}

namespace game {

struct CycleTexts {
    const char* failedToLoad;  // followed by the error's text
    const char* loaded;
    const char* opened;
    const char* closed;
    const char* failedToOpen;  // followed by the error's text
    const char* notLoaded;
};

class FullScreenCycle {
public:
    FullScreenCycle(engine::FullScreenFormat format, CycleTexts texts) : format_(format), texts_(texts) {}

    /// Lets go of the advertisement held, then asks for a fresh one for `unitId`.
    void load(engine::SceneServices& services, const std::string& unitId);
    /// The loaded advertisement if the client will show it; otherwise logs that none is loaded.
    [[nodiscard]] std::optional<engine::AdHandle> showable(engine::SceneServices& services) const;
    [[nodiscard]] engine::AdHandle held() const noexcept { return ad_; }

    /// Where the cycle stands, for what the game tells the player about it.
    enum class Status { Empty, Loading, Loaded, LoadFailed };
    [[nodiscard]] Status status() const noexcept { return status_; }
    /// The last show failed and nothing has opened since.
    [[nodiscard]] bool showFailed() const noexcept { return showFailed_; }
    void forgetShowFailure() noexcept { showFailed_ = false; }

private:
    void loaded(engine::SceneServices& services, const std::string& unitId, engine::AdHandle ad,
                const std::optional<engine::ServiceError>& error);

    engine::FullScreenFormat format_;
    CycleTexts texts_;
    engine::AdHandle ad_ = engine::kNoAd;
    Status status_ = Status::Empty;
    bool showFailed_ = false;
    Lifeline life_;  // the service's callbacks end with the placement
};

}  // namespace game
