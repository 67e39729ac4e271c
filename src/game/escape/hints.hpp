#pragma once
// The hint panel: sixteen pages in a row, each under a cover the player
// removes, and five secret pages that open after the last door.
#include <string_view>
#include <vector>

#include "engine/scene/registry.hpp"

namespace game {

class Closet1Manager;

void describeHints(engine::ClassBuilder<Closet1Manager>& c);

}  // namespace game
