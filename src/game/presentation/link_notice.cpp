/*
 * Runs the notice on a countdown: a failed open() starts it, and update() hides the panel once the
 * time has run out.
 */
#include "game/presentation/link_notice.hpp"

#include "engine/scene/scene_object.hpp"
#include "engine/scene/scene_services.hpp"
#include "game/presentation/outside_links.hpp"

namespace game {

void LinkNotice::update() {
    if (shownFor_ <= 0) return;
    shownFor_ -= services().clock().deltaTime();
    if (shownFor_ <= 0) linkPanel->setActive(false);
}

void LinkNotice::open(OutsideLink link) {
    if (openOutsideLink(services(), link)) return;
    // A further failure restarts the full time.
    shownFor_ = kSeconds;
    linkPanel->setActive(true);
}

}  // namespace game
