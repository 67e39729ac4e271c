#pragma once
// The suitcase worlds' chain: the lid and its three photo frames, the desert's
// picture rings, the camera and the second photo, and the inn world.
#include <string_view>
#include <vector>

#include "engine/scene/registry.hpp"

namespace game {

class Closet1Manager;

void describeSuitcaseChain(engine::ClassBuilder<Closet1Manager>& c);

}  // namespace game
