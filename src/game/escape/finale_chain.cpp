/*
 * Registers the last stretch of the game: glove, tennis shot, last key, last door and the dinner
 * that triggers the ending. Plain presses are table rows, the last door is a list of cases, and
 * two timed sequences finish what their rows start. The six dinner presses that set a flag go
 * through bite() instead, because any of them may be the last and must then run the ending too.
 * Items and flags pass control along: Pushlastkey2 shows the lastkey_item that the last door asks
 * for.
 */
#include "game/escape/finale_chain.hpp"

#include <algorithm>
#include <array>

#include "game/escape/closet1_manager.hpp"
#include "game/escape/rules.hpp"
#include "game/progress/flags.hpp"

namespace game {

namespace {

using namespace flags;

// The rows form chains through items and flags. Pushgetglovekey gives glovekey_item,
// Pushsetglovekey spends it and sets Gotsetglovekey, and that flag lets Pushopendr1 open the
// drawer. Likewise ballpin_item feeds Pushsetball, which swaps lastkey1 for the pressable
// lastkey2. Renaming an item or flag in one row breaks the next link.
const std::vector<Rule>& finaleRules() {
    // The names given to startSequence here must match those in finaleSequences(), which holds the
    // delayed half of each act.
    static const std::vector<Rule> rules = {
        // The glove key, drawer 1 and the glove.
        pickUp({.handler = "Pushgetglovekey", .spot = "getglovekey", .item = "glovekey_item", .flag = Gotglovekey}),
        {.handler = "Pushsetglovekey",
         .needsItem = "glovekey_item",
         .acts = {show("unlock11"), hide("setglovekey"), hide("glovekey_item"), play(Cue::Unlock),
                  startSequence("coroutineGlove")},
         .setsFlag = Gotsetglovekey},
        {.handler = "Pushopendr1",
         .needsFlag = Gotsetglovekey,
         .acts = {hide("madrawer1"), show("madrawer1b"), play(Cue::Slide)}},
        {.handler = "Pushclosedr1", .acts = {show("madrawer1"), hide("madrawer1b"), play(Cue::Slide)}},
        pickUp({.handler = "Pushgetglove", .spot = "getglove", .item = "glove_item", .flag = Gotglove}),
        {.handler = "Pushsetglove",
         .needsItem = "glove_item",
         .acts = {hide("setglove"), hide("glove_item"), show("wear"), show("wearmini"), play(Cue::Cloth)},
         .setsFlag = Gotsetglove},
        // The pin box and the tennis shot.
        {.handler = "Pushpinbox", .acts = {show("pinboxBig")}},
        {.handler = "Pushpinboxclose", .acts = {hide("pinboxBig")}},
        {.handler = "Pushpinbox1", .needsFlag = Gotpinlock, .acts = {hide("pinbox1"), show("pinbox2"), play(Cue::Soft)}},
        pickUp({.handler = "Pushgetballpin", .spot = "getballpin", .item = "ballpin_item", .flag = Gotballpin}),
        {.handler = "Pushsetball",
         .needsItem = "ballpin_item",
         .acts = {hide("setball"), hide("ballpin_item"), hide("tennisback"), hide("lastkey1"), show("lastkey2"),
                  show("lastkey2mini"), show("debris"), clip("tennisAnim", "tennisAnim"), startSequence("coroutineTennis"),
                  play(Cue::Click)},
         .setsFlag = Gotsetball},
        // The last key has no spot of its own: the fallen key becomes the empty place.
        {.handler = "Pushlastkey2",
         .acts = {hide("lastkey2"), hide("lastkey2mini"), show("lastkey3"), show("lastkey3mini"), show("lastkey_item"),
                  show("lastkeyBig"), play(Cue::Item)},
         .setsFlag = Gotlastkey},
        // The ending room, the spikey and the crack.
        {.handler = "Pushlastcat1", .acts = {hide("lastcat1"), show("lastcat2"), play(Cue::Pur)}},
        pickUp({.handler = "Pushgetspikey", .spot = "getspikey", .pictures = {"spikey"}, .item = "spikey_item", .flag = Gotspikey}),
        {.handler = "Pushsetmetal",
         .needsItem = "spikey_item",
         .acts = {clip("tennisAnim2", "tennisAnim2"), hide("spikey_item"), hide("setmetal"), play(Cue::Click), show("tocrack"),
                  show("crackmini1")}},
        {.handler = "Pushcrack1", .acts = {hide("crack1"), show("crack2"), hide("crackmini1"), show("crackmini2")}},
        pickUp({.handler = "Pushgetcoin3", .spot = "getcoin3", .pictures = {"crackcoin"}, .item = "coin3_item", .flag = Gotcoin3}),
        // The deep forest.
        {.handler = "Pushfdoor1", .acts = {show("fdoor2"), hide("fdoor1"), play(Cue::Door)}},
        {.handler = "Pushheart", .acts = {clip("heartAnim", "heartAnim"), play(Cue::Pur)}},
        // The first pieces of the two dishes: eaten, nothing more.
        {.handler = "Pushsh1", .acts = {hide("sh1"), play(Cue::Bite1)}},
        {.handler = "Pushsh2", .acts = {hide("sh2"), play(Cue::Bite1)}},
        {.handler = "Pushst1", .acts = {hide("st1"), play(Cue::Bite1)}},
        {.handler = "Pushst2", .acts = {hide("st2"), play(Cue::Bite1)}},
    };
    return rules;
}

// The last door: the key opens it and the secret hints; once opened it opens again without the key.
const std::vector<Rule>& lastDoor() {
    // The case without conditions has to stay last, since it matches every press and would shut
    // out whatever followed it. The first opening spends the key and sets Gotlastdoor, so later
    // presses fall to the second case, which repeats neither the hints nor the secret panel.
    static const std::vector<Rule> choices = {
        {.needsItem = "lastkey_item",
         .acts = {hide("nandedoor1"), show("Lastdoor2"), hide("lastkey_item"), play(Cue::Door), hide("hintp1"), show("hintp2"),
                  show("hinttop"), show("secretpanel")},
         .setsFlag = Gotlastdoor},
        {.needsFlag = Gotlastdoor, .acts = {hide("nandedoor1"), show("Lastdoor2"), play(Cue::Door)}},
        {.acts = {play(Cue::Locked), answer("Pushlastdoor1")}},
    };
    return choices;
}

// The dinner's six flag-writing bites; each then checks whether the table is cleared.
const std::vector<Rule>& dinnerBites() {
    // These rows carry no needsFlag or needsItem, and must not: on the bite that clears the table,
    // bite() runs the steps without testing conditions. The earlier pieces (sh1, sh2, st1, st2)
    // set no flag and so do not count towards clearing it.
    static const std::vector<Rule> rules = {
        {.handler = "Pushsh3", .acts = {hide("sh3"), play(Cue::Bite1), hide("shmini")}, .setsFlag = Gotsh},
        {.handler = "Pushst3", .acts = {play(Cue::Bite1), hide("st3"), hide("stmini")}, .setsFlag = Gotst},
        {.handler = "Pushic1",
         .acts = {play(Cue::Bite1), hide("ic1"), show("eaten1"), hide("ic1mini"), show("eaten1mini")},
         .setsFlag = Gotice1},
        {.handler = "Pushic2",
         .acts = {play(Cue::Bite1), hide("ic2"), show("eaten2"), hide("ic2mini"), show("eaten2mini")},
         .setsFlag = Gotice2},
        {.handler = "Pushic3",
         .acts = {play(Cue::Bite1), hide("ic3"), show("eaten3"), hide("ic3mini"), show("eaten3mini")},
         .setsFlag = Gotice3},
        {.handler = "Pushcock1", .acts = {play(Cue::Gulp), hide("cock1"), show("cock2")}, .setsFlag = Gotcock},
    };
    return rules;
}

// Has to match the setsFlag values of dinnerBites(). A flag listed here that no bite sets would
// keep the ending from ever starting; a bite whose flag is left out would not be waited for.
constexpr std::array<std::string_view, 6> kDinnerFlags = {Gotsh, Gotst, Gotice1, Gotice2, Gotice3, Gotcock};

// Kept apart from the rows because any of the six bites can be the one that needs it.
const Steps kEnding = resolve({clip("toyAnim", "toyAnim"), play(Cue::Cute), show("toymini"), hide("hmini"), show("stars"),
                               show("thankyoumes"), show("dinnertomain"), hide("eatup"), hide("eatupmini")});

// Counts the pressed bite's flag as already set, then asks whether all six are there. With Gotsh,
// Gotst and the three ice flags stored, pressing Pushcock1 supplies Gotcock itself, so the ending
// runs. Were Gotice2 still missing, the press would be an ordinary bite.
void bite(Closet1Manager& m, const ResolvedRule& rule) {
    const Progress p = m.progress();
    const std::string_view flag = rule.rule->setsFlag;
    // The comparison with flag is needed because this bite's own flag is not written yet; without
    // it the last bite would never be seen as the last.
    const bool clears = std::all_of(kDinnerFlags.begin(), kDinnerFlags.end(), [&](std::string_view f) { return f == flag || p.has(f); });
    if (!clears) {
        // The ordinary path leaves both the acts and the flag to the rule.
        run(m, rule);
        return;
    }
    // The bite that clears the table shows the ending before its flag is written, so the two reach the
    // save in one write: a kill between them would leave a cleared table and no ending to come.
    runSteps(m, rule.steps);
    // Runs after the bite's own steps, so the last piece is gone from the table before the ending
    // appears.
    runSteps(m, kEnding);
    // Written by hand because runSteps was given only the steps, not the rule with its setsFlag.
    m.progress().set(flag);
}

const std::vector<Later>& finaleSequences() {
    // Each entry completes a row that started it: unlock11, shown by Pushsetglovekey, goes after
    // one second, and tennisback, hidden by Pushsetball, returns after one second.
    static const std::vector<Later> list = {
        {.sequence = "coroutineGlove", .seconds = 1.0F, .acts = {hide("unlock11")}},
        {.sequence = "coroutineTennis", .seconds = 1.0F, .acts = {show("tennisback")}},
    };
    return list;
}

}  // namespace

void describeFinaleChain(engine::ClassBuilder<Closet1Manager>& c) {
    describeRules(c, finaleRules());
    describeChoice(c, "Pushlastdoor1", lastDoor());
    // Each rule is resolved once, at registration, and the handler keeps its own copy of the
    // result. bite() still reads the flag through rule.rule at press time, which the static table
    // in dinnerBites() keeps available.
    for (const auto& rule : dinnerBites()) c.handler(std::string(rule.handler), [r = resolve(rule)](Closet1Manager& m) { bite(m, r); });
    describeLater(c, finaleSequences());
}

}  // namespace game
