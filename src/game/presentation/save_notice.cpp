/*
 * Each frame asks the progress store whether saving works and switches the panel and its two texts
 * to match. After a failure ends, a countdown keeps the "saved again" text up for a short while.
 */
#include "game/presentation/save_notice.hpp"

#include "engine/scene/scene_object.hpp"
#include "engine/scene/scene_services.hpp"
#include "engine/store/progress_store.hpp"

namespace game {

void SaveNotice::update() {
    const engine::ProgressStore& store = services().progress();
    const bool failing = !store.saving() || store.writeFailed();
    // Only the change from failing to saved starts the countdown, so a store that never failed
    // shows no panel. A new failure hides the "saved again" text at once, and the next recovery
    // gets the full three seconds.
    if (failing_ && !failing) backFor_ = kBackSeconds;
    failing_ = failing;
    if (!failing && backFor_ > 0) backFor_ -= services().clock().deltaTime();
    const bool back = !failing && backFor_ > 0;
    saveFailingText->setActive(failing);
    saveBackText->setActive(back);
    savePanel->setActive(failing || back);
}

}  // namespace game
