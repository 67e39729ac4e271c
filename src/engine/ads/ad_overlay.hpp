#pragma once
// What the local ad and consent services put on screen, over the scene: the
// full-screen advertisement card, banner strips and the consent form. Drawn
// through the renderer after the scene, and first to take pointer presses.
// Texts come from the strings file ("ads.*", "consent.*"), the house
// advertisement's picture and address from the settings.
#include <functional>
#include <map>
#include <string>

#include "engine/core/math.hpp"
#include "engine/scene/camera.hpp"

namespace engine {

class LocalAdService;
class LocalConsentService;
class Renderer;
struct Text;

class AdOverlay {
public:
    struct House {
        std::string picture;                            // data-relative; empty draws none
        std::function<void()> open;                     // the house advertisement was tapped
    };
    /// `measure` lays out the consent form's text: the renderer the frames are drawn with, so
    /// where a press lands and where the form is drawn are one layout.
    AdOverlay(LocalAdService& ads, LocalConsentService& consent, const std::map<std::string, std::string>& strings, House house,
              Renderer& measure);

    /// The card or the consent form is up: every press is theirs.
    [[nodiscard]] bool modal() const;
    /// A press at this canvas point goes to the overlay, not the scene.
    [[nodiscard]] bool covers(Vec2 canvas) const;
    void press(Vec2 canvas);
    /// A control acts when released over the control that took the press.
    void release(Vec2 canvas);
    void draw(Renderer& renderer, const ViewTransform& view) const;

    /// Where the consent form's parts are, in canvas pixels: it fits its text, the panel
    /// growing with the body's lines, centred on the canvas.
    struct FormLayout {
        Rect panel, title, body, accept, decline;
    };
    [[nodiscard]] FormLayout formLayout() const;

private:
    enum class Control { None, Backdrop, CardClose, CardOpen, Banner, Accept, Decline };
    [[nodiscard]] Control at(Vec2 canvas) const;
    [[nodiscard]] std::string text(const std::string& key, const std::string& fallback) const;
    [[nodiscard]] Text formBody() const;

    LocalAdService& ads_;
    LocalConsentService& consent_;
    const std::map<std::string, std::string>& strings_;
    House house_;
    Control pressed_ = Control::None;
    Renderer& measure_;
};

}  // namespace engine
