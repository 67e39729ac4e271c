#pragma once
// Shows its notice panel exactly while the device cannot reach the internet,
// checked every frame.
#include "engine/scene/behaviour.hpp"
#include "engine/scene/registry.hpp"

namespace game {

class NetworkManager : public engine::Behaviour {
public:
    static void describe(engine::ClassBuilder<NetworkManager>& c) { c.object("networkPanel", &NetworkManager::networkPanel); }
    void update() override { CheckNetworkState(); }

    engine::SceneObject* networkPanel = nullptr;

private:
    void CheckNetworkState();
};

}  // namespace game
