/*
 * Registers the closet's press handlers on the Closet1Manager class builder. Most presses are rows
 * of one rule table, naming the flag or item they need, the acts they run and the flag they set;
 * the perfume door and the two dresses weigh several conditions at once and are functions instead.
 * Flags and item icons link the two kinds: Pushsetwater shows the wsteamer_item that steam() asks
 * for, and Perfallset sets the Gotsetperf that perfumeDoor() reads. The functions keep no state of
 * their own, so each press is decided afresh from progress and the selected item.
 */
#include "game/escape/closet_chain.hpp"

#include "engine/core/log.hpp"
#include "game/escape/closet1_manager.hpp"
#include "game/escape/rules.hpp"
#include "game/progress/flags.hpp"

namespace game {

namespace {

using namespace flags;

// A two-state object takes a pair of rows that undo each other: Pushmatch1 shows match2 and hides
// match1, Pushmatch2 does the reverse. Where such a pair is locked, only the opening row carries
// needsFlag (Pushsockdoor1, Pushwcabi1), so closing needs nothing. Using an item normally hides
// its icon, but Pushsetmatch leaves match_item in place.
const std::vector<Rule>& closetRules() {
    // Static, so the returned reference stays valid for the rest of the run.
    static const std::vector<Rule> rules = {
        // Close-ups, two-state objects and doors.
        {.handler = "Pushletter", .acts = {show("letterBig"), play(Cue::Paper)}},
        {.handler = "Pushletterclose", .acts = {hide("letterBig")}},
        {.handler = "Pushcabidoor1", .acts = {show("cabidoor2"), hide("cabidoor1"), play(Cue::Cabi)}},
        {.handler = "Pushcabidoor2", .acts = {show("cabidoor1"), hide("cabidoor2"), play(Cue::Cabi)}},
        {.handler = "Pushdenimup", .acts = {show("denimBig")}},
        {.handler = "Pushdenimclose", .acts = {hide("denimBig")}},
        {.handler = "Pushsockdoor1", .needsFlag = Gotsocklock, .acts = {hide("sockdoor1"), show("sockdoor2"), play(Cue::Cabi)}},
        {.handler = "Pushsockdoor2", .acts = {hide("sockdoor2"), show("sockdoor1"), play(Cue::Cabi)}},
        {.handler = "Pushemblem", .acts = {show("emblemBig")}},
        {.handler = "Pushemblemclose", .acts = {hide("emblemBig")}},
        {.handler = "Pushmatch1", .acts = {show("match2"), hide("match1"), play(Cue::Soft)}},
        {.handler = "Pushmatch2", .acts = {show("match1"), hide("match2"), play(Cue::Soft)}},
        {.handler = "Pushmex1", .acts = {show("mex2"), hide("mex1"), play(Cue::Cloth)}},
        {.handler = "Pushmex2", .acts = {show("mex1"), hide("mex2"), play(Cue::Cloth)}},
        {.handler = "Pushcardi1", .acts = {show("cardi2"), hide("cardi1"), play(Cue::Cloth)}},
        {.handler = "Pushcardi2", .acts = {show("cardi1"), hide("cardi2"), play(Cue::Cloth)}},
        {.handler = "Pushopendr3", .acts = {hide("madrawer3"), show("madrawer3b"), play(Cue::Slide)}},
        {.handler = "Pushclosedr3", .acts = {show("madrawer3"), hide("madrawer3b"), play(Cue::Slide)}},
        {.handler = "Pushsock", .acts = {show("sockup"), play(Cue::Cloth)}},
        {.handler = "Pushsockup", .acts = {hide("sockup"), play(Cue::Cloth)}},
        {.handler = "Pushwcabi1", .needsFlag = Gotwaterlock, .acts = {hide("wcabi1"), show("wcabi2"), play(Cue::Cabi)}},
        {.handler = "Pushwcabi2", .acts = {hide("wcabi2"), show("wcabi1"), play(Cue::Cabi)}},
        {.handler = "Pushpink1", .acts = {show("pnkBig"), play(Cue::Cloth)}},
        {.handler = "Pushpurp1", .acts = {show("purpBig"), play(Cue::Cloth)}},
        {.handler = "Pushblk1", .acts = {show("blkBig"), play(Cue::Cloth)}},
        {.handler = "Pushgrn1", .acts = {show("grnBig"), play(Cue::Cloth)}},
        {.handler = "Pushflw1", .acts = {show("flwBig"), play(Cue::Cloth)}},
        // Pick-ups.
        pickUp({.handler = "Pushgetmatch", .spot = "getmatch", .pictures = {"match"}, .item = "match_item", .flag = Gotmatch}),
        pickUp({.handler = "Pushgetsteamer", .spot = "getsteamer", .item = "steamer_item", .flag = Gotsteamer}),
        pickUp({.handler = "Pushgetwater", .spot = "getwater", .pictures = {"water"}, .item = "water_item", .flag = Gotwater}),
        pickUp({.handler = "Pushgetcrab", .spot = "getcrab", .item = "crab_item", .flag = Gotcrab}),
        // Uses of items.
        {.handler = "Pushsetmatch",
         .needsItem = "match_item",
         .acts = {show("matchmask"), play(Cue::Soft)},
         .setsFlag = Gotsetmatch},
        {.handler = "Pushsetwater",
         .needsItem = "water_item",
         .acts = {hide("water_item"), hide("steamer_item"), hide("steamerBig"), show("wsteamer_item"), show("wsteamerBig"),
                  play(Cue::Water)},
         .setsFlag = Gotsetwater},
        {.handler = "Pushsetemb",
         .needsItem = "crab_item",
         .acts = {clip("embAnim", "embAnim"), hide("crab_item"), show("minikani"), show("miniopendoor"), hide("setemb")},
         .setsFlag = Gotsetcrab},
        // The end of the perfume arrangement; called again at every physics step until the pieces are hidden.
        {.handler = "Perfallset",
         .acts = {hide("perfs"), hide("positions"), show("perfs2"), clip("crabAnim", "crabAnim"), play(Cue::Unlock)},
         .setsFlag = Gotsetperf},
    };
    return rules;
}

// The same perfs and positions that the Perfallset row hides, so the door and the end of the
// arrangement act on one set of pieces.
const ObjectId perfdoor1{"perfdoor1"}, perfdoor2{"perfdoor2"}, perfs{"perfs"}, positions{"positions"};

// The perfume cabinet door decides from the flags at every press.
void perfumeDoor(Closet1Manager& m) {
    // Sounds before the flags are looked at, so a refused press is heard as well.
    m.play(Cue::Cabi);
    const bool arranged = m.progress().has(Gotsetperf);
    const bool unlocked = m.progress().has(Gotperflock);
    // Once arranged, the loose pieces must stay hidden when the door opens; showing them again
    // would bring them back beside the finished perfs2.
    if (arranged && unlocked) {
        m.show(perfdoor2);
        m.hide(perfs);
        m.hide(positions);
        m.hide(perfdoor1);
    } else if (unlocked) {
        // Unlocked but not yet arranged: the pieces come out with the open door, ready to be
        // placed.
        m.show(perfdoor2);
        m.show(perfs);
        m.show(positions);
        m.hide(perfdoor1);
    } else {
        // Also reached when Gotsetperf is set without Gotperflock: the arrangement alone does not
        // open the door.
        m.refuse("Pushperfdoor1");
    }
}

// Steaming a dress: the second of the two uses the steamer up.
struct Dress {
    // anim names both the object that carries the clip and the clip itself, since steam() uses it
    // for the two.
    ObjectId anim, creased, steamed;
    // The two dresses mirror each other: one's otherFlag is the other's ownFlag, which is how
    // steam() knows it is on the second dress.
    std::string_view otherFlag, ownFlag;
};
const HeldItem wsteamer = held("wsteamer_item");

// With pink first, Gotpurpdress is missing, so only the last block runs: pink is steamed,
// Gotpinkdress is set and the steamer stays. Purple then finds Gotpinkdress, takes the middle
// block, hides the steamer and sets Gotbothdress.
void steam(Closet1Manager& m, const Dress& d, std::string_view handler) {
    // No return is needed here: both blocks below ask for the same selection, so a refused press
    // changes nothing further.
    if (!m.isSelected(wsteamer)) m.refuse(handler);  // creased until the steamer is used on it
    if (m.progress().has(d.otherFlag) && m.isSelected(wsteamer)) {
        m.clip(d.anim).play(d.anim.name());
        // Hiding the icon is what makes the later isSelected test fail, so the clip is not started
        // twice.
        m.hide(wsteamer.icon);
        m.show(d.steamed);
        m.hide(d.creased);
        engine::Log::info("bothdress");
        // Stands in for the second dress's own flag, which this path does not write.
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

const Dress kPink{.anim = ObjectId("pinkAnim"), .creased = ObjectId("pink1"), .steamed = ObjectId("pink2"), .otherFlag = Gotpurpdress,
                  .ownFlag = Gotpinkdress};
const Dress kPurple{.anim = ObjectId("purpAnim"), .creased = ObjectId("purp1"), .steamed = ObjectId("purp2"), .otherFlag = Gotpinkdress,
                    .ownFlag = Gotpurpdress};

}  // namespace

void describeClosetChain(engine::ClassBuilder<Closet1Manager>& c) {
    // The three handlers registered below have no row in the table, so each name is bound once.
    describeRules(c, closetRules());
    c.handler("Pushperfdoor1", perfumeDoor);
    c.handler("Pushpinkbig1", [](Closet1Manager& m) { steam(m, kPink, "Pushpinkbig1"); });
    c.handler("Pushpurpbig1", [](Closet1Manager& m) { steam(m, kPurple, "Pushpurpbig1"); });
}

}  // namespace game
