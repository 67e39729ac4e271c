/*
 * Takes the opening panel from its first showing to its dismissal. The first tap swaps the buttons
 * and pictures, and the second brings in the last picture and starts coroutineA, which closes the
 * panel two seconds later and then stores the flag that start tests.
 */
#include "game/presentation/opening.hpp"

#include "engine/scene/scene_services.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/progress/flags.hpp"
#include "game/progress/progress.hpp"

namespace game {

void OpenBtn::describe(engine::ClassBuilder<OpenBtn>& c) {
    c.object("openPanel", &OpenBtn::openPanel)
        .object("Opentext", &OpenBtn::Opentext)
        .optionalObject("Opentext2", &OpenBtn::Opentext2)
        .object("openBtn", &OpenBtn::openBtn)
        .object("openBtn2", &OpenBtn::openBtn2)
        .object("open1", &OpenBtn::open1)
        .object("open2", &OpenBtn::open2)
        .object("open3", &OpenBtn::open3)
        .handler("PushopenBtn", &OpenBtn::PushopenBtn)
        .handler("PushopenBtn2", &OpenBtn::PushopenBtn2)
        .sequence("coroutineA", &OpenBtn::coroutineA);
}

void OpenBtn::start() {
    openPanel->setActive(true);
    Progress p(services());
    engine::Log::info(boolText(p.read(flags::Gotopening)));
    if (p.has(flags::Gotopening)) openPanel->setActive(false);
}

void OpenBtn::PushopenBtn() {
    openBtn->setActive(false);
    openBtn2->setActive(true);
    // With all four channels at zero the picture turns transparent while its object stays active.
    if (open1->image) open1->image->color = {0, 0, 0, 0};
    open2->setActive(true);
    if (Opentext2) Opentext2->setActive(true);
}

void OpenBtn::PushopenBtn2() {
    open3->setActive(true);
    open3->animator.play("palmcircle");
    Opentext->setActive(false);
    startSequence("coroutineA");
}

engine::Task OpenBtn::coroutineA() {
    co_await engine::Wait{2.0F};
    openPanel->setActive(false);
    // Set after the panel is hidden, because the snapshot saved with the flag records what is on
    // screen.
    Progress(services()).set(flags::Gotopening);
}

}  // namespace game
