#include "game/ads/full_screen_cycle.hpp"

#include "engine/app/engine.hpp"
#include "engine/core/log.hpp"

namespace game {

using engine::Log;

void FullScreenCycle::load(engine::Engine& engine, const std::string& unitId) {
    // The field never holds a spent advertisement while a new one loads.
    if (ad_ != engine::kNoAd) {
        engine.ads().destroy(ad_);
        ad_ = engine::kNoAd;
    }
    status_ = Status::Loading;
    engine.ads().load(format_, unitId, adRequest(engine.platform().systemLanguage()),
                      life_.guard([this, &engine, unitId](engine::AdHandle ad, const std::optional<engine::ServiceError>& error) {
                          loaded(engine, unitId, ad, error);
                      }));
}

void FullScreenCycle::loaded(engine::Engine& engine, const std::string& unitId, engine::AdHandle ad,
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
    events.closed = life_.guard([this, &engine, unitId] {
        Log::info(texts_.closed);
        load(engine, unitId);
    });
    events.failedToOpen = life_.guard([this, &engine, unitId](const engine::ServiceError& e) {
        Log::error(std::string(texts_.failedToOpen) + e.message);
        showFailed_ = true;
        load(engine, unitId);
    });
    engine.ads().subscribe(ad, std::move(events));
}

std::optional<engine::AdHandle> FullScreenCycle::showable(engine::Engine& engine) const {
    if (ad_ != engine::kNoAd && engine.ads().canShow(ad_)) return ad_;
    Log::info(texts_.notLoaded);
    return std::nullopt;
}

}  // namespace game
