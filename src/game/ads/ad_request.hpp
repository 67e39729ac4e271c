#pragma once
// What the three placements and the consent flow share: the request with its
// keywords by the device language, the ad unit ids from the settings, and a
// guard that drops a service's callback once its behaviour is gone (a
// full-screen advertisement or a banner may outlive the scene that asked).
#include <memory>
#include <string>
#include <utility>

#include "engine/ads/ad_client.hpp"

namespace engine {
class SceneServices;
}

namespace game {

/// A fresh request with the keywords of the device language's row (core/languages.hpp).
[[nodiscard]] engine::AdRequest adRequest(const std::string& language);
/// The ad unit id of a setting ("ads.interstitial", ...); an unset one is logged.
[[nodiscard]] std::string adUnitId(const engine::SceneServices& services, const char* setting);

/// Callbacks wrapped by `guard` do nothing once this is destroyed.
class Lifeline {
public:
    template <class F>
    [[nodiscard]] auto guard(F f) const {
        return [alive = std::weak_ptr<int>(token_), f = std::move(f)](auto&&... args) {
            if (!alive.expired()) f(std::forward<decltype(args)>(args)...);
        };
    }

private:
    std::shared_ptr<int> token_ = std::make_shared<int>(0);
};

/// "prefix" followed by the error's text; a missing error adds nothing.
[[nodiscard]] std::string withError(const std::string& prefix, const std::optional<engine::ServiceError>& error);

}  // namespace game
