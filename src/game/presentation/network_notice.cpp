#include "game/presentation/network_notice.hpp"

#include "engine/app/engine.hpp"
#include "engine/scene/scene_object.hpp"

namespace game {

void NetworkManager::CheckNetworkState() {
    networkPanel->setActive(engine().platform().reachability() == engine::Reachability::NotReachable);
}

}  // namespace game
