#pragma once
// The embroidery world's chain: the switch arrangement's end, the coin and the
// claw machine, the nails, and the cat, whose steps are this chain's own.
#include <array>
#include <string_view>
#include <vector>

#include "engine/scene/registry.hpp"

namespace game {

class Closet1Manager;

class EmbroideryChain {
public:
    static void describe(engine::ClassBuilder<Closet1Manager>& c);

    /// The start-up's clean slate: no step of the cat's done.
    void clear() { cstep.fill(false); }
    /// Entering the cat's view: the cat starts over, its paw and tail no longer wiggling.
    void restartCat(Closet1Manager& m);
    /// Looking up at the cat: a solved cat stays still and counts its first step done; otherwise
    /// its ear, wanted first, wiggles.
    void lookUpAtCat(Closet1Manager& m);
    /// The cat's six presses (ear, tail, ear, paw, tail, paw): which are done.
    [[nodiscard]] const std::array<bool, 6>& catSteps() const { return cstep; }

    enum class CatPart { Ear, Tail, Paw };

private:
    [[nodiscard]] int catState() const;
    void pressCat(Closet1Manager& m, CatPart part);
    void resetCat(Closet1Manager& m);
    void solveCat(Closet1Manager& m);

    std::array<bool, 6> cstep{};
};

/// At the game's start: a coin the game before left dropping through the unpowered machine comes out.
void returnDroppedCoin(Closet1Manager& m);

}  // namespace game
