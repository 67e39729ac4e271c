/*
 * Runs the colouring puzzle, in which crayons are dragged onto targets, or tapped and then used on
 * a tapped target. ColorManager holds the scene objects by name and the crayon in hand, and shows
 * one picture per target. Each crayon turns a release into an optional target, and settle paints
 * it and records whether the colour is right. Those records sit in CrayonFlags::locks_, shared by
 * all crayons, and once they are all true and two progress flags exist, Crayonallset finishes the
 * puzzle.
 */
#include "game/pieces/crayons.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/scene/scene_services.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/scene.hpp"
#include "game/progress/flags.hpp"
#include "game/progress/progress.hpp"

namespace game {

namespace {

// The target's stem comes first, then the crayon's. The result is both the scene object's name and
// its key in objects_, so describe and the lookups must build it here alike.
std::string pictureName(Colour c, Target t) { return std::string(targetOf(t).stem) + std::string(crayonOf(c).stem); }

// Crayonallset and coroutineCrayon look these up through obj, which throws for a name that was not
// registered.
constexpr const char* kOthers[] = {"keymaskAnim", "crayons", "crayons2", "crayonback", "bino_item",
                                   "pinkcard_item", "innbro_item", "getpinkcard", "Unlock10"};

}  // namespace

void ColorManager::describe(engine::ClassBuilder<ColorManager>& c) {
    for (const TargetRow& t : kTargets)
        for (const CrayonRow& k : kCrayons) {
            const std::string name = pictureName(k.colour, t.target);
            c.namedObject(name, [name](ColorManager& m, engine::SceneObject* o) { m.objects_[name] = o; });
            c.handler(std::string(k.handlerWord) + "on" + std::string(t.handlerWord),
                      [colour = k.colour, target = t.target](ColorManager& m) { m.colour(colour, target); });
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
    engine::Log::info(boolText(Progress(services()).read(flags::Gotsetallcrayons)));
}

// Switches on the picture of the given colour and off the target's others, so a new colour
// replaces the old one.
void ColorManager::colour(Colour colour, Target target) {
    for (const CrayonRow& k : kCrayons) obj(pictureName(k.colour, target)).setActive(k.colour == colour);
}

void ColorManager::Crayonallset() {
    // The crayon in hand is lowered and forgotten first; with held_ left set, a later tap on a
    // target would still reach it.
    if (held_) held_->setHeld(false);
    held_ = nullptr;
    obj("Unlock10").setActive(true);
    obj("keymaskAnim").animator.play("keymaskAnim");
    obj("crayons").setActive(false);
    obj("crayons2").setActive(true);
    obj("crayonback").setActive(false);
    for (const char* n : {"bino_item", "pinkcard_item", "innbro_item", "getpinkcard"}) obj(n).setActive(false);
    engine::Log::info("allcoloraset");
    startSequence("coroutineCrayon");
    Progress(services()).set(flags::Gotsetallcrayons);
}

engine::Task ColorManager::coroutineCrayon() {
    co_await engine::Wait{1.0F};
    obj("crayonback").setActive(true);
}

bool ColorManager::shows(Colour colour, Target target) const { return obj(pictureName(colour, target)).activeSelf(); }

// At most one crayon is in hand. With red held, tapping blue lowers red and lifts blue; tapping
// blue again lowers it and leaves none.
void ColorManager::tapCrayon(CrayonPiece& crayon) {
    CrayonPiece* was = held_;
    if (was) was->setHeld(false);
    held_ = was == &crayon ? nullptr : &crayon;
    if (held_) held_->setHeld(true);
}

void ColorManager::tapTarget(Target target) {
    if (held_) held_->colourTapped(target);
}

void CrayonPiece::setHeld(bool held) {
    // Lifted half out of the box: the crayon in hand is plain to see.
    constexpr float kLift = 60;
    // The lift is a relative move, so a repeated call with the same state must do nothing, or the
    // crayon would drift by 60 each time.
    if (held == held_) return;
    held_ = held;
    object().rect.y += held ? -kLift : kLift;
}

void ColourArea::onPointerUp() {
    for (const TargetRow& t : kTargets)
        if (object().hasTag(t.tag)) return colormanager->tapTarget(t.target);
}

template <Colour C>
void Crayon<C>::start() {
    // Rebuilds the records from the pictures now showing. Each crayon writes only the targets
    // whose right colour is its own.
    for (const TargetRow& t : kTargets)
        if (t.right == C) CrayonFlags::locks_.*t.rightFlag = colormanager->shows(C, t.target);
}

template <Colour C>
void Crayon<C>::onPointerDown() {
    // A second press during a drag must not overwrite startPosition, the place the crayon returns
    // to.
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
    // Read before the crayon is put back, since both the target search and the tap distance need
    // the point of release.
    const engine::Vec3 at = object().worldPosition();
    std::optional<Target> hit;
    for (engine::SceneObject* area : scene().physics.overlapCircle(scene(), {at.x, at.y}, 0.1F)) {
        for (const TargetRow& t : kTargets)
            if (area->hasTag(t.tag)) {
                hit = t.target;
                break;
            }
        if (hit) break;
    }
    // Put back before tapCrayon, whose lift is relative to the resting place; restoring the
    // position afterwards would undo it.
    object().setWorldPosition(startPosition);
    // A release on a target counts as a drop however short the move; only a near-still release
    // elsewhere is a tap.
    if (!hit && std::hypot(at.x - startPosition.x, at.y - startPosition.y) < kTapReach) colormanager->tapCrayon(*this);
    settle(hit);
}

// The completion test runs even without a hit. If the colours were all right before the bench and
// the ice cream were seen, merely touching a crayon afterwards can finish the puzzle.
template <Colour C>
void Crayon<C>::settle(std::optional<Target> hit) {
    engine::Log::info("mouse up");
    if (hit) {
        colormanager->colour(C, *hit);
        // Also writes false, so painting a wrong colour over a right one takes the target's record
        // back.
        CrayonFlags::locks_.*targetOf(*hit).rightFlag = targetOf(*hit).right == C;
    }
    if constexpr (C == Colour::Yel || C == Colour::Grn) return;  // these two never complete the puzzle
    Progress p(services());
    const bool allRight =
        std::all_of(kTargets.begin(), kTargets.end(), [](const TargetRow& t) { return CrayonFlags::read().*t.rightFlag; });
    if (p.has(flags::Gotseebench) && p.has(flags::Gotseeicecream) && allRight) {
        colormanager->Crayonallset();
        object().setWorldPosition(startPosition);
    }
}

// The member templates are defined in this source file, so each colour must be instantiated here.
// A new colour also needs its registration and its isDragging reset below.
template class Crayon<Colour::Red>;
template class Crayon<Colour::Pink>;
template class Crayon<Colour::Blue>;
template class Crayon<Colour::Yel>;
template class Crayon<Colour::Purp>;
template class Crayon<Colour::Grn>;

void registerCrayons(engine::Registry& registry) {
    registry.add<ColorManager>("ColorManager");
    registry.add<Crayon<Colour::Red>>(std::string(crayonOf(Colour::Red).className));
    registry.add<Crayon<Colour::Pink>>(std::string(crayonOf(Colour::Pink).className));
    registry.add<Crayon<Colour::Blue>>(std::string(crayonOf(Colour::Blue).className));
    registry.add<Crayon<Colour::Yel>>(std::string(crayonOf(Colour::Yel).className));
    registry.add<Crayon<Colour::Purp>>(std::string(crayonOf(Colour::Purp).className));
    registry.add<Crayon<Colour::Grn>>(std::string(crayonOf(Colour::Grn).className));
    registry.add<ColourArea>("ColourArea");
    // These statics outlive the crayon objects. An isDragging left true would make onPointerDown
    // ignore the next press of that colour.
    registry.classWideState([] {
        CrayonFlags::locks_ = {};
        Crayon<Colour::Red>::isDragging = Crayon<Colour::Pink>::isDragging = Crayon<Colour::Blue>::isDragging = false;
        Crayon<Colour::Yel>::isDragging = Crayon<Colour::Purp>::isDragging = Crayon<Colour::Grn>::isDragging = false;
    });
}

}  // namespace game
