/*
 * Registers the closet rooms' press handlers, most of them as rows of a rule table and three as
 * functions because they branch on several flags. Progress flags link the steps, also across to
 * the dial locks: Pushsetmatch carries Gotsetmatch, which lock WA requires, and WA sets
 * Gotwaterlock, which Pushwcabi1 names. Likewise, steaming both dresses sets Gotbothdress, the
 * prerequisite of lock PE, whose Gotperflock lets perfumeDoor() open. Changing a flag here
 * therefore means checking the lock table too.
 */
#include "game/escape/closet_chain.hpp"

#include "engine/core/log.hpp"
#include "game/escape/closet1_manager.hpp"
#include "game/escape/rules.hpp"
#include "game/progress/flags.hpp"

namespace game {

namespace {

using namespace flags;

// Columns run: handler, flag, item, actions, flag. Two-state objects take a pair of rows that undo
// each other, such as Pushmex1 and Pushmex2, so a change to one usually needs the mirror change in
// the other.
const std::vector<Rule>& closetRules() {
    static const std::vector<Rule> rules = {
        // Close-ups, two-state objects and doors.
        {"Pushletter", {}, {}, {show("letterBig"), play(Cue::Paper)}, {}},
        {"Pushletterclose", {}, {}, {hide("letterBig")}, {}},
        {"Pushcabidoor1", {}, {}, {show("cabidoor2"), hide("cabidoor1"), play(Cue::Cabi)}, {}},
        {"Pushcabidoor2", {}, {}, {show("cabidoor1"), hide("cabidoor2"), play(Cue::Cabi)}, {}},
        {"Pushdenimup", {}, {}, {show("denimBig")}, {}},
        {"Pushdenimclose", {}, {}, {hide("denimBig")}, {}},
        {"Pushsockdoor1", Gotsocklock, {}, {hide("sockdoor1"), show("sockdoor2"), play(Cue::Cabi)}, {}},
        {"Pushsockdoor2", {}, {}, {hide("sockdoor2"), show("sockdoor1"), play(Cue::Cabi)}, {}},
        {"Pushemblem", {}, {}, {show("emblemBig")}, {}},
        {"Pushemblemclose", {}, {}, {hide("emblemBig")}, {}},
        {"Pushmatch1", {}, {}, {show("match2"), hide("match1"), play(Cue::Soft)}, {}},
        {"Pushmatch2", {}, {}, {show("match1"), hide("match2"), play(Cue::Soft)}, {}},
        {"Pushmex1", {}, {}, {show("mex2"), hide("mex1"), play(Cue::Cloth)}, {}},
        {"Pushmex2", {}, {}, {show("mex1"), hide("mex2"), play(Cue::Cloth)}, {}},
        {"Pushcardi1", {}, {}, {show("cardi2"), hide("cardi1"), play(Cue::Cloth)}, {}},
        {"Pushcardi2", {}, {}, {show("cardi1"), hide("cardi2"), play(Cue::Cloth)}, {}},
        {"Pushopendr3", {}, {}, {hide("madrawer3"), show("madrawer3b"), play(Cue::Slide)}, {}},
        {"Pushclosedr3", {}, {}, {show("madrawer3"), hide("madrawer3b"), play(Cue::Slide)}, {}},
        {"Pushsock", {}, {}, {show("sockup"), play(Cue::Cloth)}, {}},
        {"Pushsockup", {}, {}, {hide("sockup"), play(Cue::Cloth)}, {}},
        {"Pushwcabi1", Gotwaterlock, {}, {hide("wcabi1"), show("wcabi2"), play(Cue::Cabi)}, {}},
        {"Pushwcabi2", {}, {}, {hide("wcabi2"), show("wcabi1"), play(Cue::Cabi)}, {}},
        {"Pushpink1", {}, {}, {show("pnkBig"), play(Cue::Cloth)}, {}},
        {"Pushpurp1", {}, {}, {show("purpBig"), play(Cue::Cloth)}, {}},
        {"Pushblk1", {}, {}, {show("blkBig"), play(Cue::Cloth)}, {}},
        {"Pushgrn1", {}, {}, {show("grnBig"), play(Cue::Cloth)}, {}},
        {"Pushflw1", {}, {}, {show("flwBig"), play(Cue::Cloth)}, {}},
        // Pick-ups.
        pickUp("Pushgetmatch", "getmatch", {"match"}, "match_item", Gotmatch),
        pickUp("Pushgetsteamer", "getsteamer", {}, "steamer_item", Gotsteamer),
        pickUp("Pushgetwater", "getwater", {"water"}, "water_item", Gotwater),
        pickUp("Pushgetcrab", "getcrab", {}, "crab_item", Gotcrab),
        // Uses of items.
        {"Pushsetmatch", {}, "match_item", {show("matchmask"), play(Cue::Soft)}, Gotsetmatch},
        {"Pushsetwater",
         {},
         "water_item",
         {hide("water_item"), hide("steamer_item"), hide("steamerBig"), show("wsteamer_item"), show("wsteamerBig"), play(Cue::Water)},
         Gotsetwater},
        {"Pushsetemb",
         {},
         "crab_item",
         {clip("embAnim", "embAnim"), hide("crab_item"), show("minikani"), show("miniopendoor"), hide("setemb")},
         Gotsetcrab},
        // The end of the perfume arrangement; called again at every physics step until the pieces are hidden.
        {"Perfallset", {}, {}, {hide("perfs"), hide("positions"), show("perfs2"), clip("crabAnim", "crabAnim"), play(Cue::Unlock)}, Gotsetperf},
    };
    return rules;
}

const ObjectId perfdoor1{"perfdoor1"}, perfdoor2{"perfdoor2"}, perfs{"perfs"}, positions{"positions"};

// The perfume cabinet door decides from the flags at every press.
void perfumeDoor(Closet1Manager& m) {
    // Played before the flags are read, so a refused press is heard as well as seen shaking.
    m.play(Cue::Cabi);
    const bool arranged = m.progress().has(Gotsetperf);
    const bool unlocked = m.progress().has(Gotperflock);
    // Arranged pieces alone are not enough: without Gotperflock the press falls through to the
    // refusal.
    if (arranged && unlocked) {
        m.show(perfdoor2);
        m.hide(perfs);
        m.hide(positions);
        m.hide(perfdoor1);
    } else if (unlocked) {
        // Unlocked but not yet arranged: the loose pieces and their places appear with the open
        // door. Once Perfallset has brought Gotsetperf, the next opening takes the branch above
        // and keeps them hidden.
        m.show(perfdoor2);
        m.show(perfs);
        m.show(positions);
        m.hide(perfdoor1);
    } else {
        m.refuse("Pushperfdoor1");
    }
}

// Steaming a dress: the second of the two uses the steamer up.
struct Dress {
    ObjectId anim, creased, steamed;
    // Each dress names the other's flag, which is how steam() tells whether it is handling the
    // first or the second.
    std::string_view otherFlag, ownFlag;
};
const HeldItem wsteamer = held("wsteamer_item");

void steam(Closet1Manager& m, const Dress& d, std::string_view handler) {
    // No return is needed: both blocks below also require the steamer to be selected, so a refused
    // press changes nothing else.
    if (!m.isSelected(wsteamer)) m.refuse(handler);  // creased until the steamer is used on it
    // Pink first, then purple: the pink press finds no Gotpurpdress, skips this block and sets
    // Gotpinkdress below. The purple press finds Gotpinkdress, enters here and sets Gotbothdress,
    // but not Gotpurpdress, since the second test then fails.
    if (m.progress().has(d.otherFlag) && m.isSelected(wsteamer)) {
        // The clip has the same name as the object that plays it, so renaming one requires
        // renaming the other.
        m.clip(d.anim).play(d.anim.name());
        // Also what deselects the steamer; without it the block below would run in the same press
        // and set ownFlag too.
        m.hide(wsteamer.icon);
        m.show(d.steamed);
        m.hide(d.creased);
        engine::Log::info("bothdress");
        m.progress().set(Gotbothdress);
    }
    // Tested again: after the second dress the steamer's icon is gone.
    if (m.isSelected(wsteamer)) {
        m.clip(d.anim).play(d.anim.name());
        m.show(d.steamed);
        m.hide(d.creased);
        m.progress().set(d.ownFlag);
    }
}

const Dress kPink{ObjectId("pinkAnim"), ObjectId("pink1"), ObjectId("pink2"), Gotpurpdress, Gotpinkdress};
const Dress kPurple{ObjectId("purpAnim"), ObjectId("purp1"), ObjectId("purp2"), Gotpinkdress, Gotpurpdress};

}  // namespace

void describeClosetChain(engine::ClassBuilder<Closet1Manager>& c) {
    describeRules(c, closetRules());
    c.handler("Pushperfdoor1", perfumeDoor);
    // The name is given twice on purpose: refuse() looks for it among the clicked button's
    // bindings, so the two must agree.
    c.handler("Pushpinkbig1", [](Closet1Manager& m) { steam(m, kPink, "Pushpinkbig1"); });
    c.handler("Pushpurpbig1", [](Closet1Manager& m) { steam(m, kPurple, "Pushpurpbig1"); });
}

}  // namespace game
