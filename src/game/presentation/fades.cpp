/*
 * Raises the alpha of a picture or text over time, in two ways. Fadein runs a timed sequence on
 * request, while FrameFade adds a fixed amount at each update until its orikaesi flag stops it.
 */
#include "game/presentation/fades.hpp"

#include "engine/scene/scene_object.hpp"

namespace game {

void Fadein::describe(engine::ClassBuilder<Fadein>& c) {
    c.handler("startFading", &Fadein::startFading).sequence("FadeIn", &Fadein::FadeIn);
}

void Fadein::start() {
    if (object().image) object().image->color.a = 0;
}

engine::Task Fadein::FadeIn() {
    // Summed in floats, the twentieth step lands just above 1, so 19 steps are shown.
    float alpha = 0.05F;
    do {
        if (object().image) object().image->color.a = alpha;
        co_await engine::Wait{0.05F};
        alpha += 0.05F;
    } while (alpha <= 1.0F);
}

namespace {
// Lets one fade serve both kinds of element; null means the object lacks that element.
template <bool OfText>
engine::Color* colourOf(engine::SceneObject& o) {
    if constexpr (OfText) return o.text ? &o.text->color : nullptr;
    else return o.image ? &o.image->color : nullptr;
}
}  // namespace

template <bool OfText>
void FrameFade<OfText>::start() {
    if (auto* c = colourOf<OfText>(object())) {
        red = c->r;
        green = c->g;
        blue = c->b;
    }
}

template <bool OfText>
void FrameFade<OfText>::update() {
    if (orikaesi) return;
    // The whole colour is rewritten from the remembered parts, so a tint set elsewhere lasts only
    // until the next update. Alpha is written before it grows: the first update shows 0, and at
    // 0.005 it takes about 200 to reach 1.
    if (auto* c = colourOf<OfText>(object())) *c = {red, green, blue, alfa};
    alfa += speed;
}

template <bool OfText>
engine::Task FrameFade<OfText>::orikaesiwait() {
    co_await engine::Wait{1.0F};
    orikaesi = true;
}

template class FrameFade<false>;
template class FrameFade<true>;

}  // namespace game
