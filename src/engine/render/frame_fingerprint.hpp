#pragma once
// A renderer that draws nothing and hashes every call it is given: two
// frames with equal fingerprints look the same, so the second need not be
// drawn. Walking the scene this way costs microseconds; drawing costs ms.
#include <cstdint>

#include "engine/render/renderer.hpp"

namespace engine {

class FrameFingerprint final : public Renderer {
public:
    /// With `needs`, the pictures and texts drawn are also listed there.
    explicit FrameFingerprint(Vec2 output, FrameNeeds* needs = nullptr) : output_(output), needs_(needs) {}
    [[nodiscard]] std::uint64_t value() const noexcept { return hash_; }

    [[nodiscard]] Vec2 outputSize() const override { return output_; }
    void beginFrame() override { mix(std::uint64_t{1}); }
    void setClip(const Rect& screen) override;
    void fillRect(const Rect& screen, Color color, float rotation) override;
    void drawPicture(const std::string& picture, const Rect& screen, Color tint, float rotation) override;
    void drawText(const Text& text, const Rect& screen, float scale) override;
    /// Never asked while fingerprinting: text is hashed as given, laid out or not.
    std::vector<std::string> layoutText(const Text& text, float) override { return {text.text}; }
    void drawLine(Vec2 a, Vec2 b, float width, Color color) override;
    void endFrame() override { mix(std::uint64_t{2}); }
    bool screenshot(const std::filesystem::path&, std::string& error) override {
        error = "a fingerprint has no pixels";
        return false;
    }

private:
    void mix(std::uint64_t v) noexcept { hash_ = (hash_ ^ v) * 1099511628211ULL; }
    void mix(float f) noexcept;
    void mix(const Rect& r) noexcept;
    void mix(Color c) noexcept;
    void mix(const std::string& s) noexcept;

    Vec2 output_;
    FrameNeeds* needs_;
    std::uint64_t hash_ = 1469598103934665603ULL;
};

}  // namespace engine
