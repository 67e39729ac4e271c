#include "engine/render/scene_drawer.hpp"

#include <cmath>
#include <vector>

#include "engine/render/frame_fingerprint.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/text_layout.hpp"
#include "engine/scene/scene.hpp"

namespace engine {

void Renderer::drawRing(Vec2 centre, float radius, float width, Color color) {
    constexpr int kSegments = 48;
    Vec2 last{centre.x + radius, centre.y};
    for (int i = 1; i <= kSegments; ++i) {
        const float a = 6.2831853F * static_cast<float>(i) / kSegments;
        const Vec2 next{centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
        drawLine(last, next, width, color);
        last = next;
    }
}

std::vector<std::string> NullRenderer::layoutText(const Text& text, float width) {
    return breakLines(text.text, width, [&text](std::string_view s) {
        float w = 0;
        for (const auto& c : decodeUtf8(s)) w += (c.cp >= 0x3000 ? 1.0F : 0.55F) * text.size;
        return w;
    });
}

namespace {

Rect toScreen(const ViewTransform& v, Rect canvas, float scale) {
    if (scale != 1) {
        const Vec2 c = canvas.centre();
        canvas = {c.x - canvas.w * scale / 2, c.y - canvas.h * scale / 2, canvas.w * scale, canvas.h * scale};
    }
    const Vec2 tl = v.canvasToScreen({canvas.x, canvas.y});
    return {tl.x, tl.y, canvas.w * v.scale, canvas.h * v.scale};
}

/// Shown objects in drawing order (tree order, parents before their children).
void collect(SceneObject& o, std::vector<SceneObject*>& out) {
    if (!o.activeSelf()) return;
    out.push_back(&o);
    for (const auto& c : o.children()) collect(*c, out);
}

/// True when the object hides the whole canvas: what is drawn before it need not be.
bool coversCanvas(const SceneObject& o, Renderer& r, const ViewTransform& v, const Rect& canvas) {
    if (!o.image || o.image->color.a < 1 || o.rotation != 0) return false;
    const Rect s = toScreen(v, o.canvasRect(), o.scale);
    if (s.x > canvas.x || s.y > canvas.y || s.x + s.w < canvas.x + canvas.w || s.y + s.h < canvas.y + canvas.h) return false;
    return o.image->picture.empty() || r.pictureIsOpaque(o.image->picture);
}

/// True when the object's picture or fill spreads over a quarter of the canvas or more: costly to draw.
/// A turning one changes every frame: it is drawn over the kept layer, not into it, from the
/// moment its turn starts (at 0 degrees), so the layer does not change when it first moves.
bool large(const SceneObject& o, const ViewTransform& v, const Rect& canvas) {
    if (!o.image || o.image->color.a <= 0 || o.rotation != 0 || o.animator.turning()) return false;
    const Rect s = toScreen(v, o.canvasRect(), o.scale);
    return s.w * s.h >= canvas.w * canvas.h / 4;
}

void drawOne(SceneObject& o, Renderer& r, const ViewTransform& v, const Camera& camera, const SceneObject* pressed) {
    const Rect screen = toScreen(v, o.canvasRect(), o.scale);
    if (o.image) {
        Color c = o.image->color;
        if (&o == pressed && (o.button || o.toggle)) c = {c.r * 0.8F, c.g * 0.8F, c.b * 0.8F, c.a};
        if (o.button && !o.button->interactable) c.a *= 0.4F;  // a control that cannot be pressed looks it
        if (o.image->picture.empty()) r.fillRect(screen, c, o.rotation);
        else r.drawPicture(o.image->picture, screen, c, o.rotation);
    }
    if (o.slider) {
        const Slider& s = *o.slider;
        r.fillRect(screen, s.back, 0);
        const float span = s.max - s.min;
        const float t = span == 0 ? 0 : std::clamp((s.value - s.min) / span, 0.0F, 1.0F);
        r.fillRect({screen.x, screen.y, screen.w * t, screen.h}, s.fill, 0);
    }
    if (o.text && !o.text->text.empty()) r.drawText(*o.text, screen, v.scale * o.scale);
    if (o.line && o.line->points.size() >= 2) {
        for (size_t i = 1; i < o.line->points.size(); ++i) {
            const auto& a = o.line->points[i - 1];
            const auto& b = o.line->points[i];
            r.drawLine(v.canvasToScreen(camera.worldToCanvas({a.x, a.y})), v.canvasToScreen(camera.worldToCanvas({b.x, b.y})),
                       o.line->width * v.scale, o.line->color);
        }
    }
}

}  // namespace

void drawScene(Scene& scene, Renderer& renderer, const ViewTransform& view, const SceneObject* pressed) {
    const Rect canvas{view.offset.x, view.offset.y, kCanvasWidth * view.scale, kCanvasHeight * view.scale};
    std::vector<SceneObject*> shown;
    for (const auto& c : scene.root().children()) collect(*c, shown);
    // Start at the last thing that hides the whole canvas: nothing before it would show.
    size_t first = shown.size();
    while (first > 0 && !coversCanvas(*shown[first - 1], renderer, view, canvas)) --first;
    const bool background = first == 0;  // nothing hides the canvas itself
    if (first > 0) --first;
    // Everything up to the last large thing (a veil that dims the room, say) is one layer, kept
    // while it stays the same: a veil blended in software costs more than all the rest.
    size_t layerEnd = first;
    for (size_t i = shown.size(); i > first + 1; --i)
        if (large(*shown[i - 1], view, canvas)) {
            layerEnd = i;
            break;
        }
    auto drawRange = [&](Renderer& r, size_t from, size_t to) {
        if (from == first && background) r.fillRect(canvas, {0.08F, 0.08F, 0.1F, 1}, 0);  // the canvas, so the bars read as bars
        r.setClip(canvas);  // nothing shows in the letterbox bars
        for (size_t i = from; i < to; ++i) drawOne(*shown[i], r, view, scene.camera, pressed);
    };
    size_t from = first;
    if (layerEnd > first + 1) {
        FrameFingerprint print(renderer.outputSize());
        drawRange(print, first, layerEnd);
        if (!renderer.beginLayer(print.value())) {
            drawRange(renderer, first, layerEnd);
            renderer.endLayer();
        }
        from = layerEnd;
    } else if (background) {
        renderer.fillRect(canvas, {0.08F, 0.08F, 0.1F, 1}, 0);
    }
    renderer.setClip(canvas);
    for (size_t i = from; i < shown.size(); ++i) drawOne(*shown[i], renderer, view, scene.camera, pressed);
}

}  // namespace engine
