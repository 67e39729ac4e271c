/*
 * Draws tap ripples into a recording renderer at chosen times and checks the ring's place, size
 * and end. The ripples hold no clock of their own: the test passes the time to add, draw and
 * active, so no real waiting is needed.
 */
#include "engine/render/tap_ripple.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/renderer.hpp"

namespace {

/// Keeps the lines drawn, nothing else.
class LineRecorder final : public engine::Renderer {
public:
    [[nodiscard]] engine::Vec2 outputSize() const override { return {540, 960}; }
    void beginFrame() override {}
    void setClip(const engine::Rect&) override {}
    void fillRect(const engine::Rect&, engine::Color, float) override {}
    void drawPicture(const std::string&, const engine::Rect&, engine::Color, float) override {}
    void drawText(const engine::Text&, const engine::Rect&, float) override {}
    std::vector<std::string> layoutText(const engine::Text&, float) override { return {}; }
    void drawLine(engine::Vec2 a, engine::Vec2, float, engine::Color c) override {
        // Lines with zero alpha are dropped, so a fully faded ring counts as nothing drawn. One
        // end per line is enough for the distance check.
        if (c.a > 0) points.push_back(a);
    }
    void endFrame() override {}
    bool screenshot(const std::filesystem::path&, std::string&) override { return false; }
    std::vector<engine::Vec2> points;
};

TEST(TapRipple, RingAroundThePressThatFadesAway) {
    engine::TapRipples ripples;
    const auto view = engine::ViewTransform::fit(540, 960);  // half size: the ring scales with the window
    ripples.add({400, 800}, 1.0);
    ripples.add({-5, 800}, 1.0);  // outside the canvas: no press of the game

    LineRecorder early;
    ripples.draw(early, view, 1.1);
    ASSERT_FALSE(early.points.empty());
    EXPECT_TRUE(ripples.active(1.1));
    const engine::Vec2 centre = view.canvasToScreen({400, 800});
    for (const auto& p : early.points) {
        const float r = std::hypot(p.x - centre.x, p.y - centre.y);
        // A ring for the off-canvas press would be measured from this centre too, although its own
        // lies 405 canvas units away, about 202 pixels at half size.
        EXPECT_LT(r, engine::TapRipples::kEndRadius * 0.5F);  // within the largest ring, at half size
    }

    LineRecorder late;
    // Exactly kSeconds after the press the ripple must already be over.
    ripples.draw(late, view, 1.0 + engine::TapRipples::kSeconds);
    EXPECT_TRUE(late.points.empty());
    EXPECT_FALSE(ripples.active(1.0 + engine::TapRipples::kSeconds));
}

}  // namespace
