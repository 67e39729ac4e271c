#include "game/pieces/crayons.hpp"

#include <stdexcept>

#include "engine/app/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/scene.hpp"
#include "game/progress/flags.hpp"
#include "game/progress/progress.hpp"

namespace game {

namespace {

constexpr std::array<std::string_view, 6> kColourWords = {"Red", "Pink", "Blue", "Yel", "Purp", "Grn"};
constexpr std::array<std::string_view, 5> kTargetWords = {"cat", "shroom", "ice", "tops", "pants"};

std::string pictureName(Colour c, Target t) {
    return std::string(kTargetStems[static_cast<size_t>(t)]) + std::string(kColourStems[static_cast<size_t>(c)]);
}

constexpr const char* kOthers[] = {"keymaskAnim", "crayons", "crayons2", "crayonback", "bino_item",
                                   "pinkcard_item", "innbro_item", "getpinkcard", "Unlock10"};

/// Each target remembers whether its right colour was the last one dropped on it.
void setTargetFlag(Target t, Colour c) {
    switch (t) {
        case Target::Cat: CrayonFlags::purplocked = c == Colour::Purp; break;
        case Target::Shroom: CrayonFlags::pinklocked = c == Colour::Pink; break;
        case Target::Ice: CrayonFlags::redlocked = c == Colour::Red; break;
        case Target::Tops: CrayonFlags::redlocked2 = c == Colour::Red; break;
        case Target::Pants: CrayonFlags::bluelocked = c == Colour::Blue; break;
    }
}

}  // namespace

void ColorManager::describe(engine::ClassBuilder<ColorManager>& c) {
    for (size_t t = 0; t < kTargetWords.size(); ++t)
        for (size_t k = 0; k < kColourWords.size(); ++k) {
            const auto colour = static_cast<Colour>(k);
            const auto target = static_cast<Target>(t);
            const std::string name = pictureName(colour, target);
            c.namedObject(name, [name](ColorManager& m, engine::SceneObject* o) { m.objects_[name] = o; });
            c.handler(std::string(kColourWords[k]) + "on" + std::string(kTargetWords[t]),
                      [colour, target](ColorManager& m) { m.colour(colour, target); });
        }
    for (const char* name : kOthers)
        c.namedObject(name, [name = std::string(name)](ColorManager& m, engine::SceneObject* o) { m.objects_[name] = o; });
    c.handler("Crayonallset", &ColorManager::Crayonallset).sequence("coroutineCrayon", &ColorManager::coroutineCrayon);
}

engine::SceneObject& ColorManager::obj(std::string_view name) const {
    auto it = objects_.find(std::string(name));
    if (it == objects_.end() || !it->second) throw std::logic_error("ColorManager does not hold " + std::string(name));
    return *it->second;
}

void ColorManager::start() {
    engine::Log::info(boolText(Progress(engine().store()).read(flags::Gotsetallcrayons)));
}

void ColorManager::colour(Colour colour, Target target) {
    for (size_t k = 0; k < kColourStems.size(); ++k) {
        const auto c = static_cast<Colour>(k);
        obj(pictureName(c, target)).setActive(c == colour);
    }
}

void ColorManager::Crayonallset() {
    obj("Unlock10").setActive(true);
    obj("keymaskAnim").animator.play("keymaskAnim");
    obj("crayons").setActive(false);
    obj("crayons2").setActive(true);
    obj("crayonback").setActive(false);
    for (const char* n : {"bino_item", "pinkcard_item", "innbro_item", "getpinkcard"}) obj(n).setActive(false);
    engine::Log::info("allcoloraset");
    startSequence("coroutineCrayon");
    Progress::keepingScene(engine()).set(flags::Gotsetallcrayons);
}

engine::Task ColorManager::coroutineCrayon() {
    co_await engine::Wait{1.0F};
    obj("crayonback").setActive(true);
}

template <Colour C>
void Crayon<C>::start() {
    if constexpr (C == Colour::Red) CrayonFlags::redlocked = CrayonFlags::redlocked2 = false;
    if constexpr (C == Colour::Pink) CrayonFlags::pinklocked = false;
    if constexpr (C == Colour::Blue) CrayonFlags::bluelocked = false;
    if constexpr (C == Colour::Purp) CrayonFlags::purplocked = false;
}

template <Colour C>
void Crayon<C>::onPointerDown() {
    if (isDragging) return;
    startPosition = object().worldPosition();
    isDragging = true;
}

template <Colour C>
void Crayon<C>::onPointerDrag() {
    if (!isDragging) return;
    object().setWorldPosition(pointerInWorld(startPosition.z));
}

template <Colour C>
void Crayon<C>::onPointerUp() {
    isDragging = false;
    engine::Log::info("mouse up");
    const engine::Vec3 at = object().worldPosition();
    bool coloured = false;
    for (engine::SceneObject* area : scene().physics.overlapCircle(scene(), {at.x, at.y}, 0.1F)) {
        for (size_t t = 0; t < kTargetTags.size() && !coloured; ++t) {
            if (!area->hasTag(kTargetTags[t])) continue;
            colormanager->colour(C, static_cast<Target>(t));
            setTargetFlag(static_cast<Target>(t), C);
            coloured = true;
        }
        if (coloured) break;
    }
    object().setWorldPosition(startPosition);
    if constexpr (C == Colour::Yel || C == Colour::Grn) return;  // these two never complete the puzzle
    Progress p(engine().store());
    if (p.has(flags::Gotseebench) && p.has(flags::Gotseeicecream) && CrayonFlags::redlocked && CrayonFlags::redlocked2 &&
        CrayonFlags::pinklocked && CrayonFlags::bluelocked && CrayonFlags::purplocked) {
        colormanager->Crayonallset();
        object().setWorldPosition(startPosition);
    }
}

template class Crayon<Colour::Red>;
template class Crayon<Colour::Pink>;
template class Crayon<Colour::Blue>;
template class Crayon<Colour::Yel>;
template class Crayon<Colour::Purp>;
template class Crayon<Colour::Grn>;

void registerCrayons(engine::Registry& registry) {
    registry.add<ColorManager>("ColorManager");
    registry.add<Crayon<Colour::Red>>(std::string(kCrayonClasses[0]));
    registry.add<Crayon<Colour::Pink>>(std::string(kCrayonClasses[1]));
    registry.add<Crayon<Colour::Blue>>(std::string(kCrayonClasses[2]));
    registry.add<Crayon<Colour::Yel>>(std::string(kCrayonClasses[3]));
    registry.add<Crayon<Colour::Purp>>(std::string(kCrayonClasses[4]));
    registry.add<Crayon<Colour::Grn>>(std::string(kCrayonClasses[5]));
    registry.classWideState([] {
        CrayonFlags::redlocked = CrayonFlags::redlocked2 = CrayonFlags::pinklocked = false;
        CrayonFlags::bluelocked = CrayonFlags::purplocked = false;
        Crayon<Colour::Red>::isDragging = Crayon<Colour::Pink>::isDragging = Crayon<Colour::Blue>::isDragging = false;
        Crayon<Colour::Yel>::isDragging = Crayon<Colour::Purp>::isDragging = Crayon<Colour::Grn>::isDragging = false;
    });
}

}  // namespace game
