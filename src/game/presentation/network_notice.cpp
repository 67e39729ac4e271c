/*
 * Shows or hides the notice panel by asking the platform for its reachability on each call.
 */
#include "game/presentation/network_notice.hpp"

#include "engine/scene/scene_services.hpp"
#include "engine/scene/scene_object.hpp"

namespace game {

void NetworkManager::CheckNetworkState() {
    networkPanel->setActive(services().platform().reachability() == engine::Reachability::NotReachable);
}

}  // namespace game
