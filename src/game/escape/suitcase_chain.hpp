#pragma once
// The suitcase worlds' chain: the lid and its three photo frames, the desert's
// picture rings, whose state is this chain's own, the camera and the second
// photo, and the inn world.
#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/scene/registry.hpp"
#include "game/escape/object_names.hpp"

namespace game {

class Closet1Manager;

/// The desert's four picture rings: each is on once its own picture was pressed, until another of
/// its pictures turns it off.
struct DesertRings {
    bool cacon = false;
    bool floweron = false;
    bool hanaon = false;
    bool cloudon = false;
};

class SuitcaseChain {
public:
    static void describe(engine::ClassBuilder<Closet1Manager>& c);

    /// The start-up's clean slate: no ring on.
    void clear() { rings_ = {}; }
    /// Entering the desert: every ring shows its first pictures again, and none is on.
    void resetDesert(Closet1Manager& m);
    [[nodiscard]] const DesertRings& rings() const { return rings_; }

private:
    void pressRing(Closet1Manager& m, std::size_t ring, const std::vector<ObjectId>& pictures, int index);

    DesertRings rings_;
};

}  // namespace game
