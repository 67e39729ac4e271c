/*
 * Drags a puzzle piece with the pointer and settles it on release. The press stores the start
 * position and raises the puzzle's shared flag, the drag follows the pointer while that flag is
 * up, and the release swaps the piece with another or sends it back.
 */
#include "game/pieces/draggable.hpp"

#include "engine/scene/scene_services.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/scene.hpp"
#include "game/pieces/placement_puzzles.hpp"

namespace game {

template <class Puzzle>
void DraggablePiece<Puzzle>::start() {
    soft_ = object().sounds.empty() ? nullptr : &object().sounds.front();
}

template <class Puzzle>
void DraggablePiece<Puzzle>::onPointerDown() {
    // A release that never came leaves the flag set: then this press stores nothing.
    if (Puzzle::isDragging) return;
    startPosition = object().worldPosition();
    Puzzle::isDragging = true;
}

template <class Puzzle>
void DraggablePiece<Puzzle>::onPointerDrag() {
    if (!Puzzle::isDragging) return;
    // The start depth is passed along so that the pointer is placed at the piece's own z.
    object().setWorldPosition(pointerInWorld(startPosition.z));
}

template <class Puzzle>
void DraggablePiece<Puzzle>::onPointerUp() {
    Puzzle::isDragging = false;
    engine::Log::info("mouse up");
    if (soft_) services().audio().playOneShot(*soft_);
    const engine::Vec3 at = object().worldPosition();
    for (engine::SceneObject* area : scene().physics.overlapCircle(scene(), {at.x, at.y}, 0.1F)) {
        auto* other = area->behaviour<DraggablePiece<Puzzle>>();
        // The search around the piece can find the piece itself, which must not count as a swap
        // partner. The first other piece of the same puzzle wins.
        if (!other || other == this) continue;
        const engine::Vec3 theirs = area->worldPosition();
        // The other piece takes the place the drag began at, not the drop point, so the two
        // exchange places exactly.
        area->setWorldPosition(startPosition);
        object().setWorldPosition(theirs);
        return;
    }
    object().setWorldPosition(startPosition);
}

// The member bodies are in this source file, so each puzzle that uses them needs its instantiation
// here.
template class DraggablePiece<PerfumePuzzle>;
template class DraggablePiece<SwitchPuzzle>;

}  // namespace game
