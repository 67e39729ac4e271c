/*
 * Tracks which pieces of a placement puzzle lie on their own areas and makes the completion call
 * once all do. Each sensor writes one entry of the puzzle's shared array while it overlaps its
 * area, and clears it on leaving. The call also waits for the dragging flag that the pieces raise
 * and drop. Registration at the end creates one sensor class per row of the puzzle's table.
 */
#include "game/pieces/position_sensor.hpp"

#include <algorithm>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/escape/closet1_manager.hpp"
#include "game/pieces/draggable.hpp"
#include "game/pieces/placement_puzzles.hpp"

namespace game {

template <class Puzzle, int Index>
void PositionSensor<Puzzle, Index>::onTriggerStay(engine::SceneObject& other) {
    const SensorSpec& sensor = Puzzle::sensors[Index];
    if (other.hasTag(sensor.tag)) {
        Puzzle::inPosition[Index] = true;
        engine::Log::info(std::string(sensor.logName) + " true");
    }
    // Tested on contact with any area, not just the sensor's own, because another sensor may have
    // set the last flag.
    const bool all = std::all_of(Puzzle::inPosition.begin(), Puzzle::inPosition.end(), [](bool b) { return b; });
    if (!Puzzle::isDragging && all) {
        engine::Log::info("YAY");
        // The completion is looked up by name in the manager's handlers. It must be registered
        // there under exactly that name, since the result of the lookup is used directly.
        const auto& handlers = closetmanager->classInfo().handlers;
        handlers.find(Puzzle::completion)->second(*closetmanager);
    }
}

template <class Puzzle, int Index>
void PositionSensor<Puzzle, Index>::onTriggerExit(engine::SceneObject& other) {
    const SensorSpec& sensor = Puzzle::sensors[Index];
    // Leaving a neighbouring area must not clear the flag, only leaving the sensor's own.
    if (!other.hasTag(sensor.tag)) return;
    Puzzle::inPosition[Index] = false;
    engine::Log::info(std::string(sensor.logName) + " false");
}

namespace {

// Expands to one registration per index: for PerfumePuzzle, index 0 is registered as "Birdcont".
// The same index picks the flag, so inPosition must be as long as the sensors table.
template <class Puzzle, size_t... I>
void registerSensors(engine::Registry& registry, std::index_sequence<I...>) {
    (registry.add<PositionSensor<Puzzle, static_cast<int>(I)>>(std::string(Puzzle::sensors[I].className)), ...);
}

}  // namespace

void registerPlacementPuzzles(engine::Registry& registry) {
    registry.add<Draggable>(std::string(PerfumePuzzle::pieceClass));
    registry.add<Draggable2>(std::string(SwitchPuzzle::pieceClass));
    registerSensors<PerfumePuzzle>(registry, std::make_index_sequence<PerfumePuzzle::sensors.size()>{});
    registerSensors<SwitchPuzzle>(registry, std::make_index_sequence<SwitchPuzzle::sensors.size()>{});
    registry.classWideState([] {
        PerfumePuzzle::isDragging = false;
        PerfumePuzzle::inPosition = {};
    });
    registry.classWideState([] {
        SwitchPuzzle::isDragging = false;
        SwitchPuzzle::inPosition = {};
    });
}

}  // namespace game
