/*
 * Keeps one full-screen advertisement in hand by chaining callbacks: load() asks the client,
 * loaded() stores the handle and subscribes to its events, and closing or failing to open calls
 * load() again. The services are captured by reference, so they must outlive each callback that
 * life_ still lets through.
 */
#include "game/ads/full_screen_cycle.hpp"

#include "engine/scene/scene_services.hpp"
#include "engine/core/log.hpp"

namespace game {

using engine::Log;

void FullScreenCycle::load(engine::SceneServices& services, const std::string& unitId) {
    // The field never holds a spent advertisement while a new one loads.
    if (ad_ != engine::kNoAd) {
        services.ads().destroy(ad_);
        ad_ = engine::kNoAd;
    }
    // Set before the request, so a result delivered from within it is not overwritten with
    // Loading.
    status_ = Status::Loading;
    services.ads().load(format_, unitId, adRequest(services.platform().systemLanguage()),
                        life_.guard([this, &services, unitId](engine::AdHandle ad, const std::optional<engine::ServiceError>& error) {
                            loaded(services, unitId, ad, error);
                        }));
}

void FullScreenCycle::loaded(engine::SceneServices& services, const std::string& unitId, engine::AdHandle ad,
                             const std::optional<engine::ServiceError>& error) {
    if (ad == engine::kNoAd || error) {
        status_ = Status::LoadFailed;
        Log::error(withError(texts_.failedToLoad, error));  // no retry until the placement loads again
        return;
    }
    Log::info(texts_.loaded);
    ad_ = ad;
    status_ = Status::Loaded;
    engine::FullScreenEvents events;
    events.opened = life_.guard([this] {
        showFailed_ = false;
        Log::info(texts_.opened);
    });
    // Closed with or without a reward: the next one loads either way.
    events.closed = life_.guard([this, &services, unitId] {
        Log::info(texts_.closed);
        load(services, unitId);
    });
    events.failedToOpen = life_.guard([this, &services, unitId](const engine::ServiceError& e) {
        Log::error(std::string(texts_.failedToOpen) + e.message);
        // load() leaves this set: even once the replacement is Loaded, showFailed() stays true
        // until an advertisement opens or forgetShowFailure() runs.
        showFailed_ = true;
        load(services, unitId);
    });
    services.ads().subscribe(ad, std::move(events));
}

std::optional<engine::AdHandle> FullScreenCycle::showable(engine::SceneServices& services) const {
    // The client may refuse an advertisement that is held, so holding one is not enough.
    if (ad_ != engine::kNoAd && services.ads().canShow(ad_)) return ad_;
    Log::info(texts_.notLoaded);
    return std::nullopt;
}

}  // namespace game
