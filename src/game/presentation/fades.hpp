#pragma once
// Fades: a picture faded in step by step when asked (Fadein), and a picture or
// a text that fades in by itself, a little every frame (Endfade, OpenText).
#include "engine/scene/behaviour.hpp"
#include "engine/scene/registry.hpp"

namespace game {

class Fadein : public engine::Behaviour {
public:
    static void describe(engine::ClassBuilder<Fadein>& c);
    /// Makes the picture see-through.
    void start() override;
    /// Starts one more stepwise fade.
    void startFading() { startSequence("FadeIn"); }

private:
    engine::Task FadeIn();
};

/// The per-frame fade of Endfade (pictures) and OpenText (texts). The alpha is
/// counted in frames and is not capped: it keeps growing past 1.
template <bool OfText>
class FrameFade : public engine::Behaviour {
public:
    static void describe(engine::ClassBuilder<FrameFade>& c) { c.sequence("orikaesiwait", &FrameFade::orikaesiwait); }
    /// Remembers the element's colour as it is in the first frame the object is shown.
    void start() override;
    void update() override;

    float alfa = 0;
    float speed = OfText ? 0.009F : 0.005F;
    float red = 0, green = 0, blue = 0;
    bool orikaesi = false;

private:
    engine::Task orikaesiwait();
};

using Endfade = FrameFade<false>;
using OpenText = FrameFade<true>;

}  // namespace game
