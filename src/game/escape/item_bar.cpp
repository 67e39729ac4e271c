/*
 * Rebuilds the whole bar on each update from the state of the slots' icons and toggles; the page
 * number is all it remembers between updates. The page buttons' handlers change that number alone,
 * and the next update brings it into range, places the slots and sets the marks and buttons. A
 * slot needs its mark and icon as its first two children, or at() throws.
 */
#include "game/escape/item_bar.hpp"

#include <algorithm>

#include "engine/scene/scene_object.hpp"

namespace game {

void ItemBar::describe(engine::ClassBuilder<ItemBar>& c) {
    c.objects("slots", &ItemBar::slots)
        .object("prev", &ItemBar::prev)
        .object("next", &ItemBar::next)
        .number("perPage", &ItemBar::perPage, 7.0F)
        .number("left", &ItemBar::left, 110.0F)
        .number("pitch", &ItemBar::pitch, 124.0F)
        .number("top", &ItemBar::top, 10.0F)
        .handler("NextPage", &ItemBar::NextPage)
        .handler("PreviousPage", &ItemBar::PreviousPage);
}

namespace {
// A slot's children: the selection mark first, then the bar icon.
engine::SceneObject* mark(engine::SceneObject* slot) { return slot->children().at(0).get(); }
engine::SceneObject* icon(engine::SceneObject* slot) { return slot->children().at(1).get(); }
}  // namespace

std::vector<engine::SceneObject*> ItemBar::held() const {
    std::vector<engine::SceneObject*> out;
    for (auto* s : slots)
        if (icon(s)->activeSelf()) out.push_back(s);
    return out;
}

void ItemBar::start() {
    const auto items = held();
    const int per = std::max(1, static_cast<int>(perPage));
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i]->toggle && items[i]->toggle->isOn) page_ = static_cast<int>(i) / per;
}

void ItemBar::update() {
    const auto items = held();
    const int per = std::max(1, static_cast<int>(perPage));
    // Rounds up: 8 items at 7 a page give (8 + 6) / 7 = 2 pages. No items give 0, raised to 1 so
    // that the clamp below keeps valid bounds.
    const int pages = std::max(1, (static_cast<int>(items.size()) + per - 1) / per);
    page_ = std::clamp(page_, 0, pages - 1);
    for (auto* s : slots) s->rect.x = -2000;  // off the canvas until placed
    for (size_t i = 0; i < items.size(); ++i) {
        const int p = static_cast<int>(i) / per;
        if (p != page_) continue;
        // With the default numbers, the item at index 8 is on page 1 in column 1, at x = 110 + 124
        // = 234.
        items[i]->rect.x = left + pitch * static_cast<float>(static_cast<int>(i) % per);
        items[i]->rect.y = top;
    }
    for (auto* s : slots) mark(s)->setActive(s->toggle && s->toggle->isOn && icon(s)->activeSelf());
    prev->setActive(page_ > 0);
    next->setActive(page_ < pages - 1);
}

void ItemBar::NextPage() { ++page_; }
void ItemBar::PreviousPage() { page_ = std::max(0, page_ - 1); }

}  // namespace game
