#pragma once
// The embroidery world's chain (so far: the end of the switch arrangement).
#include <string_view>
#include <vector>

#include "engine/scene/registry.hpp"

namespace game {

class Closet1Manager;

void describeEmbroideryChain(engine::ClassBuilder<Closet1Manager>& c);
/// At the game's start: a coin the game before left dropping through the unpowered machine comes out.
void returnDroppedCoin(Closet1Manager& m);

}  // namespace game
