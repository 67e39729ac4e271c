#pragma once
// The navigation graph of the game scene: each handler shows its view and
// hides the views it can be entered from. Routes that do more name a hand-written
// extra step; the five world entries also play a transition.
#include <string_view>
#include <vector>

#include "engine/scene/registry.hpp"

namespace game {

class Closet1Manager;

struct NavRoute {
    std::string_view handler;
    std::vector<std::string_view> shows;
    std::vector<std::string_view> hides = {};
    void (*also)(Closet1Manager&) = nullptr;
};

/// A world entry's transition: a clip on an overlay, hidden again by a timed sequence.
struct Transition {
    std::string_view handler;
    std::string_view overlay;
    std::string_view clip;
    bool showOverlay;  // the forest and dinner play their clip on an overlay they do not show
    std::string_view sequence;
};

const std::vector<NavRoute>& navigationRoutes();
const std::vector<Transition>& transitions();
/// One handler per route; each world entry also plays its transition, ended a second later.
void describeNavigation(engine::ClassBuilder<Closet1Manager>& c);

}  // namespace game
