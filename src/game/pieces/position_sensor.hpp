#pragma once
// The sensor on a placement puzzle's piece: its class-wide in-position flag is
// set while the piece overlaps the area with its tag. When every flag of the
// puzzle is set and no piece is dragged, it makes the puzzle's completion call,
// at every physics step, until the completion hides the pieces.
#include "engine/scene/behaviour.hpp"
#include "engine/scene/registry.hpp"

namespace game {

class Closet1Manager;

template <class Puzzle, int Index>
class PositionSensor : public engine::Behaviour {
public:
    static void describe(engine::ClassBuilder<PositionSensor>& c) {
        c.template behaviour<Closet1Manager>("closetmanager", "Closet1Manager", &PositionSensor::closetmanager);
    }

    void start() override { Puzzle::inPosition[Index] = false; }
    void onTriggerStay(engine::SceneObject& other) override;
    void onTriggerExit(engine::SceneObject& other) override;

    Closet1Manager* closetmanager = nullptr;
};

/// Registers the ten sensor classes and the two piece classes.
void registerPlacementPuzzles(engine::Registry& registry);

}  // namespace game
