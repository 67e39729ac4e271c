#pragma once
// The closet rooms' chain: match, water cabinet, sock door, steamer, dresses,
// perfume cabinet and its arrangement, crab and emblem.
#include <string_view>
#include <vector>

#include "engine/scene/registry.hpp"

namespace game {

class Closet1Manager;

void describeClosetChain(engine::ClassBuilder<Closet1Manager>& c);

}  // namespace game
