#pragma once
// The item bar's 26 items and the handlers that select them, open their
// close-ups and close them again; and the pick-up pattern the chains use.
#include <string_view>
#include <vector>

#include "engine/scene/registry.hpp"
#include "game/escape/object_names.hpp"

namespace game {

class Closet1Manager;

struct Item {
    std::string_view toggle;   // the slot
    std::string_view icon;     // the bar icon, shown while held
    std::string_view closeup;  // the ...Big picture
    std::string_view select;   // handler: turns the slot on
    std::string_view open;     // handler: opens the close-up
};

/// All 26, in the bar's order.
const std::vector<Item>& items();
const Item& item(std::string_view icon);

/// An item's slot and bar icon by handle, for the handlers that test it.
struct HeldItem {
    ObjectId toggle, icon;
};
/// Declares the slot and icon of the item with bar icon `icon`.
HeldItem held(std::string_view icon);

/// The close button of every item close-up but the special ones below.
inline constexpr std::string_view kItemCloseHandler = "Pushitemclose";

/// The three close-ups whose close puts back the crayon set when it has been placed.
struct SpecialClose {
    std::string_view closeup;  // the close-up whose close button calls it
    std::string_view handler;
    std::vector<std::string_view> hides;  // besides the dress close-ups
};
const std::vector<SpecialClose>& specialCloses();

/// The close-ups of the closet's five dresses, which close with the items' close-ups.
inline constexpr std::string_view kDressCloseups[] = {"pnkBig", "purpBig", "blkBig", "grnBig", "flwBig"};

void describeItems(engine::ClassBuilder<Closet1Manager>& c);

}  // namespace game
