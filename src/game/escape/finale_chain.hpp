#pragma once
// The finale's chain: the glove key, drawer 1 and the glove, the pin box and
// the tennis shot, the last door and the ending room, the spikey and the crack,
// the deep forest's door and heart, and the dinner that ends the game.
#include <string_view>
#include <vector>

#include "engine/scene/registry.hpp"

namespace game {

class Closet1Manager;

void describeFinaleChain(engine::ClassBuilder<Closet1Manager>& c);

}  // namespace game
