/*
 * Holds the item bar's tables and turns them into handlers on the manager. describeItems walks the
 * item table once, giving each item a handler that selects it and one that opens its close-up,
 * then adds the shared close handler and the special ones. Strings tie the tables together: a
 * close-up rule applies to an item when it names that item's open handler, and item() finds a row
 * by its icon name. The names become object handles while the handlers are being described, so a
 * press searches no table.
 */
#include "game/escape/items.hpp"

#include <stdexcept>

#include "game/escape/closet1_manager.hpp"
#include "game/progress/flags.hpp"

namespace game {

// Built on the first call and kept for the rest of the program, so references into it stay valid.
// In these rows open is select plus a D, but nothing derives one from the other: renaming an open
// handler means changing it both here and in closeupRules.
const std::vector<Item>& items() {
    static const std::vector<Item> list = {
        {.toggle = "matchtoggle", .icon = "match_item", .closeup = "matchBig", .select = "Matchitem", .open = "MatchitemD"},
        {.toggle = "steamertoggle", .icon = "steamer_item", .closeup = "steamerBig", .select = "Steameritem", .open = "SteameritemD"},
        {.toggle = "watertoggle", .icon = "water_item", .closeup = "waterBig", .select = "Wateritem", .open = "WateritemD"},
        {.toggle = "wsteamertoggle", .icon = "wsteamer_item", .closeup = "wsteamerBig", .select = "WSteameritem", .open = "WSteameritemD"},
        {.toggle = "crabtoggle", .icon = "crab_item", .closeup = "crabBig", .select = "Crabitem", .open = "CrabitemD"},
        {.toggle = "drivertoggle", .icon = "driver_item", .closeup = "driverBig", .select = "Driveritem", .open = "DriveritemD"},
        {.toggle = "taptoggle", .icon = "tap_item", .closeup = "tapBig", .select = "Tapitem", .open = "TapitemD"},
        {.toggle = "cointoggle", .icon = "coin_item", .closeup = "coinBig", .select = "Coinitem", .open = "CoinitemD"},
        {.toggle = "startoggle", .icon = "star_item", .closeup = "starBig", .select = "Staritem", .open = "StaritemD"},
        {.toggle = "pic1toggle", .icon = "pic1_item", .closeup = "pic1Big", .select = "Pic1item", .open = "Pic1itemD"},
        {.toggle = "cameratoggle", .icon = "camera_item", .closeup = "cameraBig", .select = "Cameraitem", .open = "CameraitemD"},
        {.toggle = "pic2toggle", .icon = "pic2_item", .closeup = "pic2Big", .select = "Pic2item", .open = "Pic2itemD"},
        {.toggle = "necklacetoggle", .icon = "necklace_item", .closeup = "necklaceBig", .select = "Necklaceitem", .open = "NecklaceitemD"},
        {.toggle = "gemtoggle", .icon = "gem_item", .closeup = "gemBig", .select = "Gemitem", .open = "GemitemD"},
        {.toggle = "necklace2toggle", .icon = "necklace2_item", .closeup = "necklace2Big", .select = "Necklace2item", .open = "Necklace2itemD"},
        {.toggle = "binotoggle", .icon = "bino_item", .closeup = "binoBig", .select = "Binoitem", .open = "BinoitemD"},
        {.toggle = "innbrotoggle", .icon = "innbro_item", .closeup = "innbroBig", .select = "Innbroitem", .open = "InnbroitemD"},
        {.toggle = "crayontoggle", .icon = "crayon_item", .closeup = "crayonBig", .select = "Crayonitem", .open = "CrayonitemD"},
        {.toggle = "pinkcardtoggle", .icon = "pinkcard_item", .closeup = "pinkcardBig", .select = "Pinkcarditem", .open = "PinkcarditemD"},
        {.toggle = "glovekeytoggle", .icon = "glovekey_item", .closeup = "glovekeyBig", .select = "Glovekeyitem", .open = "GlovekeyitemD"},
        {.toggle = "glovetoggle", .icon = "glove_item", .closeup = "gloveBig", .select = "Gloveitem", .open = "GloveitemD"},
        {.toggle = "ballpintoggle", .icon = "ballpin_item", .closeup = "ballpinBig", .select = "Ballpinitem", .open = "BallpinitemD"},
        {.toggle = "lastkeytoggle", .icon = "lastkey_item", .closeup = "lastkeyBig", .select = "Lastkeyitem", .open = "LastkeyitemD"},
        {.toggle = "spikeytoggle", .icon = "spikey_item", .closeup = "spikeyBig", .select = "Spikeyitem", .open = "SpikeyitemD"},
        {.toggle = "coin3toggle", .icon = "coin3_item", .closeup = "coin3Big", .select = "Coin3item", .open = "Coin3itemD"},
        {.toggle = "lastphototoggle", .icon = "lastphoto_item", .closeup = "lastphotoBig", .select = "Lastphotoitem", .open = "LastphotoitemD"},
    };
    return list;
}

// Matches the exact icon name: "match_item" finds the first row, while its slot's name
// "matchtoggle" throws. Throwing stops on a mistyped name at once, and callers need no test for a
// missing row.
const Item& item(std::string_view icon) {
    for (const auto& i : items())
        if (i.icon == icon) return i;
    throw std::logic_error("no item with bar icon " + std::string(icon));
}

// An unknown icon throws in item() before any handle is made, so the two handles returned belong
// to the same row: "gem_item" gives gemtoggle and gem_item.
HeldItem held(std::string_view icon) {
    const Item& it = item(icon);
    return {ObjectId(it.toggle), ObjectId(it.icon)};
}

// Each hides list has to name its own close-up too, because the handler hides nothing beyond this
// list and the dress close-ups.
const std::vector<SpecialClose>& specialCloses() {
    static const std::vector<SpecialClose> list = {
        {.closeup = "binoBig",
         .handler = "Binoitemclose",
         .hides = {"binoBig", "innbroBig", "pinkcardBig", "crayonBig", "pinkcardmask"}},
        {.closeup = "innbroBig",
         .handler = "Innbroitemclose",
         .hides = {"innbroBig", "binoBig", "gemBig", "necklaceBig", "necklace2Big", "matchBig", "pinkcardBig", "crayonBig",
                   "pinkcardmask"}},
        {.closeup = "pinkcardBig",
         .handler = "Pinkcarditemclose",
         .hides = {"pinkcardBig", "crayonBig", "binoBig", "gemBig", "necklaceBig", "necklace2Big", "matchBig", "innbroBig"}},
    };
    return list;
}

namespace {

// Opening a close-up hides the dress close-ups and the ones listed here.
struct CloseupRule {
    // Compared in full with Item::open; items that need the same extra hides share one rule.
    std::vector<std::string_view> handlers;
    std::vector<std::string_view> alsoHides = {};
};

// A rule works in one direction. matchBig and steamerBig replace each other only because
// MatchitemD lists steamerBig and SteameritemD lists matchBig, so two close-ups that must not
// overlap need an entry on both sides. The last rule adds nothing to the dress close-ups; an item
// named in no rule would behave the same way.
const std::vector<CloseupRule>& closeupRules() {
    static const std::vector<CloseupRule> rules = {
        {.handlers = {"MatchitemD"},
         .alsoHides = {"steamerBig", "waterBig", "wsteamerBig", "crabBig", "driverBig", "tapBig", "coinBig", "starBig",
                       "pic1Big", "cameraBig", "pic2Big", "necklaceBig", "gemBig", "innbroBig"}},
        {.handlers = {"SteameritemD"}, .alsoHides = {"matchBig", "waterBig"}},
        {.handlers = {"WateritemD"}, .alsoHides = {"matchBig", "steamerBig"}},
        {.handlers = {"WSteameritemD", "CrabitemD", "DriveritemD", "TapitemD", "CoinitemD", "StaritemD", "Pic1itemD", "CameraitemD", "Pic2itemD"},
         .alsoHides = {"matchBig"}},
        {.handlers = {"NecklaceitemD"}, .alsoHides = {"matchBig", "gemBig", "innbroBig"}},
        {.handlers = {"GemitemD"}, .alsoHides = {"matchBig", "necklaceBig", "innbroBig"}},
        {.handlers = {"Necklace2itemD"}, .alsoHides = {"innbroBig"}},
        {.handlers = {"BinoitemD"}, .alsoHides = {"innbroBig", "pinkcardBig", "crayonBig", "pinkcardmask", "crayons", "points"}},
        {.handlers = {"InnbroitemD"},
         .alsoHides = {"binoBig", "gemBig", "necklaceBig", "necklace2Big", "matchBig", "pinkcardBig", "crayonBig",
                       "pinkcardmask", "crayons", "points"}},
        {.handlers = {"CrayonitemD"},
         .alsoHides = {"binoBig", "gemBig", "necklaceBig", "necklace2Big", "matchBig", "innbroBig", "pinkcardBig",
                       "pinkcardmask"}},
        {.handlers = {"PinkcarditemD"},
         .alsoHides = {"crayonBig", "binoBig", "gemBig", "necklaceBig", "necklace2Big", "matchBig", "innbroBig", "crayons",
                       "points"}},
        {.handlers = {"GlovekeyitemD", "GloveitemD", "BallpinitemD", "LastkeyitemD", "SpikeyitemD", "Coin3itemD", "LastphotoitemD"}},
    };
    return rules;
}

// Named apart from the chains' handles of the same objects: the files also build as one unit.
const ObjectId pinkcardmask{"pinkcardmask"}, placedCrayons{"crayons"}, placedPoints{"points"};

void hideAll(Closet1Manager& m, const std::vector<ObjectId>& objects) {
    for (auto o : objects) m.hide(o);
}

}  // namespace

void describeItems(engine::ClassBuilder<Closet1Manager>& c) {
    const auto dresses = declareObjects(kDressCloseups);
    // Filled by the loop and then copied into the shared close handler, which therefore has to be
    // registered after the loop, or it would miss close-ups.
    std::vector<ObjectId> closeups;
    for (const auto& it : items()) {
        const HeldItem h = held(it.icon);
        const ObjectId closeup(it.closeup);
        closeups.push_back(closeup);
        std::vector<ObjectId> alsoHides;
        // Adds up the lists of every rule that names this handler. For GemitemD the result is
        // matchBig, necklaceBig and innbroBig.
        for (const auto& rule : closeupRules())
            for (auto handler : rule.handlers)
                if (handler == it.open)
                    for (auto n : rule.alsoHides) alsoHides.emplace_back(n);
        c.handler(std::string(it.select), [h](Closet1Manager& m) { m.tapItem(h); });
        // The lists are captured by value because these locals end with the loop pass, while the
        // handler runs later, on a press. Showing comes first, so a rule that listed the item's
        // own close-up would leave it hidden.
        c.handler(std::string(it.open), [closeup, dresses, alsoHides](Closet1Manager& m) {
            m.show(closeup);
            hideAll(m, dresses);
            hideAll(m, alsoHides);
        });
    }
    // Hides the whole set without asking which close-up is open, which lets one handler serve many
    // close buttons.
    c.handler(std::string(kItemCloseHandler), [closeups, dresses](Closet1Manager& m) {
        hideAll(m, closeups);
        hideAll(m, dresses);
        m.hide(pinkcardmask);
    });
    for (const auto& close : specialCloses())
        c.handler(std::string(close.handler), [hides = declareObjects(close.hides), dresses](Closet1Manager& m) {
            const bool crayonsPlaced = m.progress().has(flags::Gotsetcrayons);
            hideAll(m, hides);
            hideAll(m, dresses);
            // The rules for BinoitemD, InnbroitemD and PinkcarditemD hide the crayons and points,
            // so closing has to bring them back. Without the test, closing a close-up would show
            // crayons the player has not placed yet. CrayonitemD leaves both objects alone, so its
            // close-up can use the shared close handler.
            if (crayonsPlaced) {
                m.show(placedCrayons);
                m.show(placedPoints);
            }
        });
}

}  // namespace game
