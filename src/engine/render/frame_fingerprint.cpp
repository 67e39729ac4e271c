#include "engine/render/frame_fingerprint.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

void FrameFingerprint::mix(float f) noexcept {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    mix(static_cast<std::uint64_t>(bits));
}
void FrameFingerprint::mix(const Rect& r) noexcept {
    mix(r.x);
    mix(r.y);
    mix(r.w);
    mix(r.h);
}
void FrameFingerprint::mix(Color c) noexcept {
    // As drawn: clamped, eight bits a channel. A fade that runs on past full (alpha 1.3, 1.4...)
    // looks the same every frame, and must not keep the window drawing.
    auto byte = [](float v) { return static_cast<std::uint64_t>(std::lround(std::clamp(v, 0.0F, 1.0F) * 255.0F)); };
    mix(byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16 | byte(c.a) << 24);
}
void FrameFingerprint::mix(const std::string& s) noexcept {
    mix(static_cast<std::uint64_t>(s.size()));
    for (unsigned char ch : s) hash_ = (hash_ ^ ch) * 1099511628211ULL;
}

void FrameFingerprint::setClip(const Rect& screen) {
    mix(std::uint64_t{3});
    mix(screen);
}
void FrameFingerprint::fillRect(const Rect& screen, Color color, float rotation) {
    mix(std::uint64_t{4});
    mix(screen);
    mix(color);
    mix(rotation);
}
void FrameFingerprint::drawPicture(const std::string& picture, const Rect& screen, Color tint, float rotation) {
    mix(std::uint64_t{5});
    mix(picture);
    mix(screen);
    mix(tint);
    mix(rotation);
    // As a renderer draws it: one that shows nothing needs nothing made.
    if (needs_ && tint.a > 0 && screen.w >= 1 && screen.h >= 1)
        needs_->pictures.push_back({picture, static_cast<int>(std::lround(screen.w)), static_cast<int>(std::lround(screen.h))});
}
void FrameFingerprint::drawText(const Text& text, const Rect& screen, float scale) {
    mix(std::uint64_t{6});
    mix(text.text);
    mix(text.size);
    mix(text.color);
    mix(static_cast<std::uint64_t>(text.align));
    mix(screen);
    mix(scale);
    if (needs_ && text.color.a > 0 && scale > 0 && !text.text.empty()) needs_->texts.push_back({text, screen, scale});
}
void FrameFingerprint::drawLine(Vec2 a, Vec2 b, float width, Color color) {
    mix(std::uint64_t{7});
    mix(a.x);
    mix(a.y);
    mix(b.x);
    mix(b.y);
    mix(width);
    mix(color);
}

}  // namespace engine
