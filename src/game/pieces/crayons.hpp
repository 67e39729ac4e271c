#pragma once
// The crayon colouring: six crayons dragged onto five pictures colour them;
// with the five right colours, and after both looks through the binoculars,
// the release of a red, pink, blue or purple crayon completes the puzzle.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/math.hpp"
#include "engine/scene/behaviour.hpp"
#include "engine/scene/registry.hpp"

namespace game {

enum class Colour { Red, Pink, Blue, Yel, Purp, Grn };
enum class Target { Cat, Shroom, Ice, Tops, Pants };

/// The correct-colour flags: whether each picture's last colour was its right one.
struct CrayonLocks {
    bool redlocked = false;   // the ice cream is red
    bool redlocked2 = false;  // the top is red
    bool pinklocked = false;  // the mushroom is pink
    bool bluelocked = false;  // the trousers are blue
    bool purplocked = false;  // the cat is purple
};

template <Colour C>
class Crayon;

/// The flags are shared by all crayons and live as long as the app (registered as class-wide state
/// with the dragging flags: each launch starts them afresh). Only the crayons change them.
class CrayonFlags {
public:
    [[nodiscard]] static const CrayonLocks& read() { return locks_; }

private:
    template <Colour C>
    friend class Crayon;
    friend void registerCrayons(engine::Registry& registry);
    static inline CrayonLocks locks_{};
};

/// A crayon: its behaviour class, the stem ending each picture coloured with it, and the word
/// its handlers begin with ("Red" in "Redoncat").
struct CrayonRow {
    Colour colour;
    std::string_view className, stem, handlerWord;
};

inline constexpr std::array<CrayonRow, 6> kCrayons = {{
    {.colour = Colour::Red, .className = "Crayonred", .stem = "red", .handlerWord = "Red"},
    {.colour = Colour::Pink, .className = "Crayonpink", .stem = "pink", .handlerWord = "Pink"},
    {.colour = Colour::Blue, .className = "Crayonblue", .stem = "blue", .handlerWord = "Blue"},
    {.colour = Colour::Yel, .className = "Crayonyel", .stem = "yel", .handlerWord = "Yel"},
    {.colour = Colour::Purp, .className = "Crayonpurp", .stem = "purp", .handlerWord = "Purp"},
    {.colour = Colour::Grn, .className = "Crayongrn", .stem = "grn", .handlerWord = "Grn"},
}};

/// A picture to colour: the stem starting its pictures (stem + colour stem), the word its
/// handlers end with, the tag of its area (tested in this order against each area a drop
/// touches), its right colour and the flag that remembers whether the last drop was it.
struct TargetRow {
    Target target;
    std::string_view stem, handlerWord, tag;
    Colour right;
    bool CrayonLocks::*rightFlag;
};

inline constexpr std::array<TargetRow, 5> kTargets = {{
    {.target = Target::Cat, .stem = "cat", .handlerWord = "cat", .tag = "CATCOLOR", .right = Colour::Purp,
     .rightFlag = &CrayonLocks::purplocked},
    {.target = Target::Shroom, .stem = "sh", .handlerWord = "shroom", .tag = "SHCOLOR", .right = Colour::Pink,
     .rightFlag = &CrayonLocks::pinklocked},
    {.target = Target::Ice, .stem = "ice", .handlerWord = "ice", .tag = "ICECOLOR", .right = Colour::Red,
     .rightFlag = &CrayonLocks::redlocked},
    {.target = Target::Tops, .stem = "tops", .handlerWord = "tops", .tag = "TOPSCOLOR", .right = Colour::Red,
     .rightFlag = &CrayonLocks::redlocked2},
    {.target = Target::Pants, .stem = "pants", .handlerWord = "pants", .tag = "PANTSCOLOR", .right = Colour::Blue,
     .rightFlag = &CrayonLocks::bluelocked},
}};

// Rows in the order of their enums, so a colour or a target finds its row directly.
static_assert([] {
    for (std::size_t i = 0; i < kCrayons.size(); ++i)
        if (static_cast<std::size_t>(kCrayons[i].colour) != i) return false;
    for (std::size_t i = 0; i < kTargets.size(); ++i)
        if (static_cast<std::size_t>(kTargets[i].target) != i) return false;
    return kCrayons.back().colour == Colour::Grn && kTargets.back().target == Target::Pants;
}());

[[nodiscard]] constexpr const CrayonRow& crayonOf(Colour c) { return kCrayons[static_cast<std::size_t>(c)]; }
[[nodiscard]] constexpr const TargetRow& targetOf(Target t) { return kTargets[static_cast<std::size_t>(t)]; }

/// What the colouring asks of a crayon whatever its colour.
class CrayonPiece : public engine::Behaviour {
public:
    /// Colours the target as a drop of this crayon on it does, with the same completion check.
    virtual void colourTapped(Target target) = 0;
    /// Shows the crayon taken up out of its box, or back in it.
    void setHeld(bool held);

private:
    bool held_ = false;
};

class ColorManager : public engine::Behaviour {
public:
    static void describe(engine::ClassBuilder<ColorManager>& c);
    /// Logs whether the colouring was finished before; restores nothing.
    void start() override;
    /// Shows the target's picture in that colour and hides its five others.
    void colour(Colour colour, Target target);
    /// Whether the target is drawn in that colour (as a drop or the saved game left it).
    [[nodiscard]] bool shows(Colour colour, Target target) const;
    void Crayonallset();
    /// A tap on a crayon: it is taken up (putting down the one held), or put down when held.
    void tapCrayon(CrayonPiece& crayon);
    /// A tap on a picture colours it with the crayon taken up, if one is.
    void tapTarget(Target target);
    [[nodiscard]] const CrayonPiece* held() const noexcept { return held_; }

private:
    engine::Task coroutineCrayon();
    CrayonPiece* held_ = nullptr;
    engine::SceneObject& obj(std::string_view name) const;
    std::unordered_map<std::string, engine::SceneObject*> objects_;
};

/// One crayon; each colour is its own class with its own class-wide dragging flag. Dragged onto a
/// picture it colours it; tapped, it is taken up, and a tap on a picture then colours that.
template <Colour C>
class Crayon : public CrayonPiece {
public:
    static void describe(engine::ClassBuilder<Crayon>& c) {
        c.template behaviour<ColorManager>("colormanager", "ColorManager", &Crayon::colormanager);
    }
    /// Sets this crayon's correct-colour flags from the pictures as drawn (the yellow and green
    /// have none): a game continued after some colours counts them as the game before it did.
    void start() override;
    void onPointerDown() override;
    void onPointerDrag() override;
    void onPointerUp() override;
    void colourTapped(Target target) override { settle(target); }

    /// A release nearer than this (world units) to where its press began is a tap.
    static constexpr float kTapReach = 0.15F;
    static inline bool isDragging = false;
    engine::Vec3 startPosition{};
    ColorManager* colormanager = nullptr;

private:
    /// The end of a release on `hit` (or on no picture): the colour, its flag, the completion check.
    void settle(std::optional<Target> hit);
};

/// A picture's area: a tap on it colours the picture with the crayon taken up. Its tag names the picture.
class ColourArea : public engine::Behaviour {
public:
    static void describe(engine::ClassBuilder<ColourArea>& c) {
        c.behaviour<ColorManager>("colormanager", "ColorManager", &ColourArea::colormanager);
    }
    void onPointerUp() override;

    ColorManager* colormanager = nullptr;
};

void registerCrayons(engine::Registry& registry);

}  // namespace game
