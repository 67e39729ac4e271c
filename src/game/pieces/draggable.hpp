#pragma once
// A piece of a placement puzzle: dragged with the pointer, it swaps places
// with a piece of its own puzzle it is dropped on, or goes back where it was
// picked up. Only one piece of a puzzle is dragged at a time.
#include "engine/core/math.hpp"
#include "engine/scene/behaviour.hpp"
#include "engine/scene/registry.hpp"

namespace engine {
struct SoundSource;
}

namespace game {

template <class Puzzle>
class DraggablePiece : public engine::Behaviour {
public:
    static void describe(engine::ClassBuilder<DraggablePiece>&) {}

    void start() override;
    void onPointerDown() override;
    void onPointerDrag() override;
    void onPointerUp() override;

    /// Where the piece was when the current drag began.
    engine::Vec3 startPosition{};

private:
    const engine::SoundSource* soft_ = nullptr;  // the first sound source on the piece
};

struct PerfumePuzzle;
struct SwitchPuzzle;
using Draggable = DraggablePiece<PerfumePuzzle>;
using Draggable2 = DraggablePiece<SwitchPuzzle>;

}  // namespace game
