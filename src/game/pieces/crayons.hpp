#pragma once
// The crayon colouring: six crayons dragged onto five pictures colour them;
// with the five right colours, and after both looks through the binoculars,
// the release of a red, pink, blue or purple crayon completes the puzzle.
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/math.hpp"
#include "engine/scene/behaviour.hpp"
#include "engine/scene/registry.hpp"

namespace game {

enum class Colour { Red, Pink, Blue, Yel, Purp, Grn };
enum class Target { Cat, Shroom, Ice, Tops, Pants };

// By colour: the crayon's behaviour class, and the stem ending each picture coloured with it.
inline constexpr std::array<std::string_view, 6> kCrayonClasses = {"Crayonred",  "Crayonpink", "Crayonblue",
                                                                   "Crayonyel",  "Crayonpurp", "Crayongrn"};
inline constexpr std::array<std::string_view, 6> kColourStems = {"red", "pink", "blue", "yel", "purp", "grn"};
// By target: the stem starting its pictures (stem + colour stem), and the tag of its area,
// tested in this order against each area a drop touches.
inline constexpr std::array<std::string_view, 5> kTargetStems = {"cat", "sh", "ice", "tops", "pants"};
inline constexpr std::array<std::string_view, 5> kTargetTags = {"CATCOLOR", "SHCOLOR", "ICECOLOR", "TOPSCOLOR", "PANTSCOLOR"};

/// The correct-colour flags, shared by all crayons and living as long as the app
/// (registered as class-wide state with the dragging flags: each launch starts them afresh).
struct CrayonFlags {
    static inline bool redlocked = false;   // the ice cream is red
    static inline bool redlocked2 = false;  // the top is red
    static inline bool pinklocked = false;  // the mushroom is pink
    static inline bool bluelocked = false;  // the trousers are blue
    static inline bool purplocked = false;  // the cat is purple
};

class ColorManager : public engine::Behaviour {
public:
    static void describe(engine::ClassBuilder<ColorManager>& c);
    /// Logs whether the colouring was finished before; restores nothing.
    void start() override;
    /// Shows the target's picture in that colour and hides its five others.
    void colour(Colour colour, Target target);
    void Crayonallset();

private:
    engine::Task coroutineCrayon();
    engine::SceneObject& obj(std::string_view name) const;
    std::unordered_map<std::string, engine::SceneObject*> objects_;
};

/// One crayon; each colour is its own class with its own class-wide dragging flag.
template <Colour C>
class Crayon : public engine::Behaviour {
public:
    static void describe(engine::ClassBuilder<Crayon>& c) {
        c.template behaviour<ColorManager>("colormanager", "ColorManager", &Crayon::colormanager);
    }
    /// Clears this crayon's correct-colour flags (the yellow and green have none).
    void start() override;
    void onPointerDown() override;
    void onPointerDrag() override;
    void onPointerUp() override;

    static inline bool isDragging = false;
    engine::Vec3 startPosition{};
    ColorManager* colormanager = nullptr;
};

void registerCrayons(engine::Registry& registry);

}  // namespace game
