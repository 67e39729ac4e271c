#pragma once
// The embroidery world's chain (so far: the end of the switch arrangement).
#include <string_view>
#include <vector>

#include "engine/scene/registry.hpp"

namespace game {

class Closet1Manager;

void describeEmbroideryChain(engine::ClassBuilder<Closet1Manager>& c);

}  // namespace game
