#pragma once
// Lays out the item bar: the slots of the items held, in bar order, a page of
// them at a time, with page buttons when they do not all fit; marks the
// selected slot. The slots not on the page wait outside the canvas (still
// shown, so what they hold still counts as held and selected).
#include <vector>

#include "engine/scene/behaviour.hpp"
#include "engine/scene/registry.hpp"

namespace game {

class ItemBar : public engine::Behaviour {
public:
    static void describe(engine::ClassBuilder<ItemBar>& c);

    /// Turns to the page of the selected item: a scene loaded again in another language keeps it in hand.
    void start() override;
    void update() override;
    void NextPage();
    void PreviousPage();

    std::vector<engine::SceneObject*> slots;  // slot toggles; each holds its bar icon and a mark
    engine::SceneObject* prev = nullptr;
    engine::SceneObject* next = nullptr;
    float perPage = 7;
    float left = 110;   // x of the first slot on the bar
    float pitch = 124;  // slot to slot
    float top = 10;     // y of the slots on the bar

    [[nodiscard]] int page() const noexcept { return page_; }

private:
    [[nodiscard]] std::vector<engine::SceneObject*> held() const;
    int page_ = 0;
};

}  // namespace game
