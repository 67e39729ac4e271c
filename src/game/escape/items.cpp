#include "game/escape/items.hpp"

#include <stdexcept>

#include "game/escape/closet1_manager.hpp"
#include "game/progress/flags.hpp"

namespace game {

const std::vector<Item>& items() {
    static const std::vector<Item> list = {
        {"matchtoggle", "match_item", "matchBig", "Matchitem", "MatchitemD"},
        {"steamertoggle", "steamer_item", "steamerBig", "Steameritem", "SteameritemD"},
        {"watertoggle", "water_item", "waterBig", "Wateritem", "WateritemD"},
        {"wsteamertoggle", "wsteamer_item", "wsteamerBig", "WSteameritem", "WSteameritemD"},
        {"crabtoggle", "crab_item", "crabBig", "Crabitem", "CrabitemD"},
        {"drivertoggle", "driver_item", "driverBig", "Driveritem", "DriveritemD"},
        {"taptoggle", "tap_item", "tapBig", "Tapitem", "TapitemD"},
        {"cointoggle", "coin_item", "coinBig", "Coinitem", "CoinitemD"},
        {"startoggle", "star_item", "starBig", "Staritem", "StaritemD"},
        {"pic1toggle", "pic1_item", "pic1Big", "Pic1item", "Pic1itemD"},
        {"cameratoggle", "camera_item", "cameraBig", "Cameraitem", "CameraitemD"},
        {"pic2toggle", "pic2_item", "pic2Big", "Pic2item", "Pic2itemD"},
        {"necklacetoggle", "necklace_item", "necklaceBig", "Necklaceitem", "NecklaceitemD"},
        {"gemtoggle", "gem_item", "gemBig", "Gemitem", "GemitemD"},
        {"necklace2toggle", "necklace2_item", "necklace2Big", "Necklace2item", "Necklace2itemD"},
        {"binotoggle", "bino_item", "binoBig", "Binoitem", "BinoitemD"},
        {"innbrotoggle", "innbro_item", "innbroBig", "Innbroitem", "InnbroitemD"},
        {"crayontoggle", "crayon_item", "crayonBig", "Crayonitem", "CrayonitemD"},
        {"pinkcardtoggle", "pinkcard_item", "pinkcardBig", "Pinkcarditem", "PinkcarditemD"},
        {"glovekeytoggle", "glovekey_item", "glovekeyBig", "Glovekeyitem", "GlovekeyitemD"},
        {"glovetoggle", "glove_item", "gloveBig", "Gloveitem", "GloveitemD"},
        {"ballpintoggle", "ballpin_item", "ballpinBig", "Ballpinitem", "BallpinitemD"},
        {"lastkeytoggle", "lastkey_item", "lastkeyBig", "Lastkeyitem", "LastkeyitemD"},
        {"spikeytoggle", "spikey_item", "spikeyBig", "Spikeyitem", "SpikeyitemD"},
        {"coin3toggle", "coin3_item", "coin3Big", "Coin3item", "Coin3itemD"},
        {"lastphototoggle", "lastphoto_item", "lastphotoBig", "Lastphotoitem", "LastphotoitemD"},
    };
    return list;
}

const Item& item(std::string_view icon) {
    for (const auto& i : items())
        if (i.icon == icon) return i;
    throw std::logic_error("no item with bar icon " + std::string(icon));
}

HeldItem held(std::string_view icon) {
    const Item& it = item(icon);
    return {ObjectId(it.toggle), ObjectId(it.icon)};
}

const std::vector<SpecialClose>& specialCloses() {
    static const std::vector<SpecialClose> list = {
        {"binoBig", "Binoitemclose", {"binoBig", "innbroBig", "pinkcardBig", "crayonBig", "pinkcardmask"}},
        {"innbroBig", "Innbroitemclose",
         {"innbroBig", "binoBig", "gemBig", "necklaceBig", "necklace2Big", "matchBig", "pinkcardBig", "crayonBig", "pinkcardmask"}},
        {"pinkcardBig", "Pinkcarditemclose",
         {"pinkcardBig", "crayonBig", "binoBig", "gemBig", "necklaceBig", "necklace2Big", "matchBig", "innbroBig"}},
    };
    return list;
}

namespace {

// Opening a close-up hides the dress close-ups and the ones listed here.
struct CloseupRule {
    std::vector<std::string_view> handlers;
    std::vector<std::string_view> alsoHides;
};

const std::vector<CloseupRule>& closeupRules() {
    static const std::vector<CloseupRule> rules = {
        {{"MatchitemD"},
         {"steamerBig", "waterBig", "wsteamerBig", "crabBig", "driverBig", "tapBig", "coinBig", "starBig", "pic1Big", "cameraBig",
          "pic2Big", "necklaceBig", "gemBig", "innbroBig"}},
        {{"SteameritemD"}, {"matchBig", "waterBig"}},
        {{"WateritemD"}, {"matchBig", "steamerBig"}},
        {{"WSteameritemD", "CrabitemD", "DriveritemD", "TapitemD", "CoinitemD", "StaritemD", "Pic1itemD", "CameraitemD", "Pic2itemD"},
         {"matchBig"}},
        {{"NecklaceitemD"}, {"matchBig", "gemBig", "innbroBig"}},
        {{"GemitemD"}, {"matchBig", "necklaceBig", "innbroBig"}},
        {{"Necklace2itemD"}, {"innbroBig"}},
        {{"BinoitemD"}, {"innbroBig", "pinkcardBig", "crayonBig", "pinkcardmask", "crayons", "points"}},
        {{"InnbroitemD"},
         {"binoBig", "gemBig", "necklaceBig", "necklace2Big", "matchBig", "pinkcardBig", "crayonBig", "pinkcardmask", "crayons", "points"}},
        {{"CrayonitemD"}, {"binoBig", "gemBig", "necklaceBig", "necklace2Big", "matchBig", "innbroBig", "pinkcardBig", "pinkcardmask"}},
        {{"PinkcarditemD"},
         {"crayonBig", "binoBig", "gemBig", "necklaceBig", "necklace2Big", "matchBig", "innbroBig", "crayons", "points"}},
        {{"GlovekeyitemD", "GloveitemD", "BallpinitemD", "LastkeyitemD", "SpikeyitemD", "Coin3itemD", "LastphotoitemD"}, {}},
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
    std::vector<ObjectId> closeups;
    for (const auto& it : items()) {
        const HeldItem h = held(it.icon);
        const ObjectId closeup(it.closeup);
        closeups.push_back(closeup);
        std::vector<ObjectId> alsoHides;
        for (const auto& rule : closeupRules())
            for (auto handler : rule.handlers)
                if (handler == it.open)
                    for (auto n : rule.alsoHides) alsoHides.emplace_back(n);
        c.handler(std::string(it.select), [h](Closet1Manager& m) { m.tapItem(h); });
        c.handler(std::string(it.open), [closeup, dresses, alsoHides](Closet1Manager& m) {
            m.show(closeup);
            hideAll(m, dresses);
            hideAll(m, alsoHides);
        });
    }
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
            if (crayonsPlaced) {
                m.show(placedCrayons);
                m.show(placedPoints);
            }
        });
}

}  // namespace game
