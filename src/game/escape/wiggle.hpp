#pragma once
// A short side-to-side shake of a control that refused a press: the thing is
// locked, or wants something else first. It says so without a sound.
#include <vector>

namespace engine {
class SceneObject;
}  // namespace engine

namespace game {

class Wiggles {
public:
    static constexpr double kSeconds = 0.4;
    static constexpr float kReach = 16;  // canvas pixels at the first swing

    /// Starts a shake of `object` at game time `now`; one already shaking starts over from where it rests.
    void add(engine::SceneObject& object, double now);
    /// Moves every shaking object to where it is at `now`, and puts back those whose shake ended.
    void advance(double now);
    [[nodiscard]] bool running() const noexcept { return !shakes_.empty(); }

private:
    struct Shake {
        engine::SceneObject* object;
        float restX;
        double start;
    };
    std::vector<Shake> shakes_;
};

}  // namespace game
