/*
 * Draws banner strips, the advertisement card and the consent form over the scene, and turns
 * presses on them into calls on the two services. It keeps no copy of what is up: at() and draw()
 * ask the services afresh and use the same rectangles, so a control is hit where it is drawn.
 * press() only remembers a control; release() acts on it. The card's rectangles are fixed, while
 * formLayout() works out the consent form's from its text on each call.
 */
#include "engine/ads/ad_overlay.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ads/local_ads.hpp"
#include "engine/ads/local_consent.hpp"
#include "engine/render/renderer.hpp"

namespace engine {

namespace {

// The card, in canvas pixels.
constexpr Rect kCardPanel{60, 160, 960, 1600};
constexpr Rect kCardBadge{90, 190, 120, 64};
constexpr Rect kCardClose{880, 180, 120, 120};
// Picture, title, body, button and countdown share the panel's centre line, x = 540: 190 + 700 / 2
// here, 240 + 600 / 2 for the button. Moving one alone puts it off centre.
constexpr Rect kCardPicture{190, 330, 700, 700};
constexpr Rect kCardTitle{100, 1070, 880, 120};
constexpr Rect kCardBody{100, 1200, 880, 240};
constexpr Rect kCardOpen{240, 1460, 600, 150};
constexpr Rect kCardCountdown{100, 1650, 880, 70};
// The consent form: its width and sizes; its height follows the body text.
constexpr float kFormX = 90, kFormWidth = 900, kFormPad = 50;
constexpr float kFormTitleSize = 60, kFormTitleHeight = 90, kFormBodySize = 42;
// The gap serves twice: between the form's stacked parts and between its two buttons.
constexpr float kFormButtonHeight = 140, kFormGap = 40;

constexpr Color kInk{0.23F, 0.16F, 0.13F, 1};
constexpr Color kPaper{1, 0.97F, 0.91F, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kBadge{0.95F, 0.69F, 0.2F, 1};
constexpr Color kGo{0.29F, 0.49F, 0.35F, 1};

// The corner goes through the whole transform; width and height take only the scale, as a size has
// no position to shift.
Rect onScreen(const ViewTransform& v, const Rect& r) {
    const Vec2 tl = v.canvasToScreen({r.x, r.y});
    return {tl.x, tl.y, r.w * v.scale, r.h * v.scale};
}

void label(Renderer& r, const ViewTransform& v, const Rect& where, const std::string& s, float size, Color colour,
           TextAlign align = TextAlign::Centre) {
    Text t;
    t.text = s;
    t.size = size;
    t.color = colour;
    t.align = align;
    r.drawText(t, onScreen(v, where), v.scale);
}

std::string withSeconds(std::string pattern, float remaining) {
    // Rounded up, so 4.2 shows as 5 and 0 appears only when no time is left; a remainder below
    // zero also shows 0.
    const int seconds = std::max(0, static_cast<int>(std::ceil(remaining)));
    // Only the first {s} is replaced, and a pattern without one comes back unchanged.
    if (auto at = pattern.find("{s}"); at != std::string::npos) pattern.replace(at, 3, std::to_string(seconds));
    return pattern;
}

}  // namespace

// The services, the strings and the measuring renderer are held by reference, so they must outlive
// the overlay.
AdOverlay::AdOverlay(LocalAdService& ads, LocalConsentService& consent, const std::map<std::string, std::string>& strings, House house,
                     Renderer& measure)
    : ads_(ads), consent_(consent), strings_(strings), house_(std::move(house)), measure_(measure) {}

std::string AdOverlay::text(const std::string& key, const std::string& fallback) const {
    auto it = strings_.find(key);
    return it == strings_.end() ? fallback : it->second;
}

// Measuring and drawing both take the body from here, so the panel's height fits the words that
// are shown.
Text AdOverlay::formBody() const {
    Text body;
    body.text = text("consent.body", "May we show advertisements chosen for you?");
    body.size = kFormBodySize;
    return body;
}

AdOverlay::FormLayout AdOverlay::formLayout() const {
    // Laid out by the drawing renderer, never by whatever last drew (a frame's fingerprint sees
    // every text as one line, which once moved the buttons away from where they were drawn).
    const int lines = static_cast<int>(measure_.layoutText(formBody(), kFormWidth - 2 * kFormPad).size());
    // A little more than the fonts' line height, so neither language's body is cut.
    const float bodyHeight = static_cast<float>(std::max(1, lines)) * std::round(kFormBodySize * 1.3F);
    // One line of body is 55 high (42 * 1.3, rounded), giving 50 + 90 + 40 + 55 + 40 + 140 + 50 =
    // 465; each further line adds 55.
    const float height = kFormPad + kFormTitleHeight + kFormGap + bodyHeight + kFormGap + kFormButtonHeight + kFormPad;
    const float top = std::round((kCanvasHeight - height) / 2);
    const float inner = kFormWidth - 2 * kFormPad;
    const float x = kFormX + kFormPad;
    FormLayout f;
    f.panel = {kFormX, top, kFormWidth, height};
    f.title = {x, top + kFormPad, inner, kFormTitleHeight};
    f.body = {x, f.title.y + kFormTitleHeight + kFormGap, inner, bodyHeight};
    // The inner width is 800, so each button is (800 - 40) / 2 = 380 wide: accept spans x 140 to
    // 520, decline 560 to 940.
    const float buttonWidth = (inner - kFormGap) / 2;
    const float buttons = f.body.y + bodyHeight + kFormGap;
    f.accept = {x, buttons, buttonWidth, kFormButtonHeight};
    f.decline = {x + buttonWidth + kFormGap, buttons, buttonWidth, kFormButtonHeight};
    return f;
}

bool AdOverlay::modal() const { return ads_.card().has_value() || consent_.formShowing(); }

AdOverlay::Control AdOverlay::at(Vec2 p) const {
    // While a card is up, a point outside its two controls is Backdrop rather than None. That
    // keeps covers() true over the whole canvas, so the scene gets no press.
    if (ads_.card()) {
        if (kCardClose.contains(p)) return Control::CardClose;
        if (kCardOpen.contains(p)) return Control::CardOpen;
        return Control::Backdrop;
    }
    if (consent_.formShowing()) {
        const FormLayout f = formLayout();
        if (f.accept.contains(p)) return Control::Accept;
        if (f.decline.contains(p)) return Control::Decline;
        return Control::Backdrop;
    }
    // Banners are tested last and take only the points inside them; the rest of the canvas stays
    // with the scene.
    for (const Rect& b : ads_.shownBanners())
        if (b.contains(p)) return Control::Banner;
    return Control::None;
}

bool AdOverlay::covers(Vec2 canvas) const { return at(canvas) != Control::None; }

void AdOverlay::press(Vec2 canvas) { pressed_ = at(canvas); }

void AdOverlay::release(Vec2 canvas) {
    const Control was = pressed_;
    // Cleared before anything acts, so one press can trigger at most one action.
    pressed_ = Control::None;
    // The point is looked up again because the screen may have changed since the press. If the
    // countdown ends while the close button is held, the card is gone and the release does
    // nothing.
    if (was == Control::None || at(canvas) != was) return;
    switch (was) {
        // Closing by hand ends the card without a reward, even when little time was left.
        case Control::CardClose: ads_.closeCard(); break;
        case Control::CardOpen:
        case Control::Banner:
            if (house_.open) house_.open();
            break;
        case Control::Accept: consent_.answer(true); break;
        case Control::Decline: consent_.answer(false); break;
        case Control::None:
        case Control::Backdrop: break;
    }
}

void AdOverlay::draw(Renderer& r, const ViewTransform& v) const {
    const Rect canvas{0, 0, kCanvasWidth, kCanvasHeight};
    for (const Rect& b : ads_.shownBanners()) {
        r.fillRect(onScreen(v, b), {0.18F, 0.16F, 0.29F, 1}, 0);
        // The badge is centred in the strip's height: in a strip 150 high it has 47 above and
        // below. It ends 116 from the strip's left edge, and the text starts at 130.
        const Rect badge{b.x + 20, b.y + (b.h - 56) / 2, 96, 56};
        r.fillRect(onScreen(v, badge), kBadge, 0);
        label(r, v, badge, text("ads.badge", "Ad"), 34, kInk);
        label(r, v, {b.x + 130, b.y, b.w - 150, b.h}, text("ads.banner", "More puzzles from the makers of this game"), 40,
                    kWhite);
    }
    if (const auto& card = ads_.card()) {
        // Fully opaque, so the scene and any banners are hidden behind the card; the consent
        // form's backdrop, at 0.7, lets them show through.
        r.fillRect(onScreen(v, canvas), {0.08F, 0.07F, 0.12F, 1}, 0);
        r.fillRect(onScreen(v, kCardPanel), kPaper, 0);
        r.fillRect(onScreen(v, kCardBadge), kBadge, 0);
        label(r, v, kCardBadge, text("ads.badge", "Ad"), 40, kInk);
        r.fillRect(onScreen(v, kCardClose), {0.23F, 0.16F, 0.13F, 0.85F}, 0);
        label(r, v, kCardClose, "×", 84, kWhite);
        if (!house_.picture.empty()) r.drawPicture(house_.picture, onScreen(v, kCardPicture), kWhite, 0);
        label(r, v, kCardTitle, text("ads.house.title", "More from the makers of this game"), 60, kInk);
        label(r, v, kCardBody, text("ads.house.body", ""), 42, kInk);
        r.fillRect(onScreen(v, kCardOpen), kGo, 0);
        label(r, v, kCardOpen, text("ads.house.open", "Have a look"), 52, kWhite);
        // The format picks only the wording; the countdown itself runs the same way for both.
        const bool rewarded = card->format == FullScreenFormat::Rewarded;
        const std::string pattern =
            rewarded ? text("ads.countdown.reward", "Reward in {s} s") : text("ads.countdown.close", "Closes in {s} s");
        label(r, v, kCardCountdown, withSeconds(pattern, card->remaining), 40, {0.4F, 0.36F, 0.33F, 1});
    }
    if (consent_.formShowing()) {
        const Text body = formBody();
        // Laid out by the measuring renderer, not by r, so the buttons drawn here match the ones
        // at() tests.
        const FormLayout f = formLayout();
        r.fillRect(onScreen(v, canvas), {0, 0, 0, 0.7F}, 0);
        r.fillRect(onScreen(v, f.panel), kPaper, 0);
        label(r, v, f.title, text("consent.title", "Your privacy"), kFormTitleSize, kInk);
        label(r, v, f.body, body.text, kFormBodySize, kInk, TextAlign::Left);
        r.fillRect(onScreen(v, f.accept), kGo, 0);
        label(r, v, f.accept, text("consent.accept", "Accept"), 50, kWhite);
        r.fillRect(onScreen(v, f.decline), {0.54F, 0.5F, 0.45F, 1}, 0);
        label(r, v, f.decline, text("consent.decline", "Decline"), 50, kWhite);
    }
}

}  // namespace engine
