#include "game/escape/finale_chain.hpp"

#include <algorithm>
#include <array>

#include "game/escape/closet1_manager.hpp"
#include "game/escape/rules.hpp"
#include "game/progress/flags.hpp"

namespace game {

namespace {

using namespace flags;

const std::vector<Rule>& finaleRules() {
    static const std::vector<Rule> rules = {
        // The glove key, drawer 1 and the glove.
        pickUp("Pushgetglovekey", "getglovekey", {}, "glovekey_item", Gotglovekey),
        {"Pushsetglovekey",
         {},
         "glovekey_item",
         {show("unlock11"), hide("setglovekey"), hide("glovekey_item"), play(Cue::Unlock), startSequence("coroutineGlove")},
         Gotsetglovekey},
        {"Pushopendr1", Gotsetglovekey, {}, {hide("madrawer1"), show("madrawer1b"), play(Cue::Slide)}, {}},
        {"Pushclosedr1", {}, {}, {show("madrawer1"), hide("madrawer1b"), play(Cue::Slide)}, {}},
        pickUp("Pushgetglove", "getglove", {}, "glove_item", Gotglove),
        {"Pushsetglove", {}, "glove_item", {hide("setglove"), hide("glove_item"), show("wear"), show("wearmini"), play(Cue::Cloth)}, Gotsetglove},
        // The pin box and the tennis shot.
        {"Pushpinbox", {}, {}, {show("pinboxBig")}, {}},
        {"Pushpinboxclose", {}, {}, {hide("pinboxBig")}, {}},
        {"Pushpinbox1", Gotpinlock, {}, {hide("pinbox1"), show("pinbox2"), play(Cue::Soft)}, {}},
        pickUp("Pushgetballpin", "getballpin", {}, "ballpin_item", Gotballpin),
        {"Pushsetball",
         {},
         "ballpin_item",
         {hide("setball"), hide("ballpin_item"), hide("tennisback"), hide("lastkey1"), show("lastkey2"), show("lastkey2mini"), show("debris"),
          clip("tennisAnim", "tennisAnim"), startSequence("coroutineTennis"), play(Cue::Click)},
         Gotsetball},
        // The last key has no spot of its own: the fallen key becomes the empty place.
        {"Pushlastkey2",
         {},
         {},
         {hide("lastkey2"), hide("lastkey2mini"), show("lastkey3"), show("lastkey3mini"), show("lastkey_item"), show("lastkeyBig"),
          play(Cue::Item)},
         Gotlastkey},
        // The ending room, the spikey and the crack.
        {"Pushlastcat1", {}, {}, {hide("lastcat1"), show("lastcat2"), play(Cue::Pur)}, {}},
        pickUp("Pushgetspikey", "getspikey", {"spikey"}, "spikey_item", Gotspikey),
        {"Pushsetmetal",
         {},
         "spikey_item",
         {clip("tennisAnim2", "tennisAnim2"), hide("spikey_item"), hide("setmetal"), play(Cue::Click), show("tocrack"), show("crackmini1")},
         {}},
        {"Pushcrack1", {}, {}, {hide("crack1"), show("crack2"), hide("crackmini1"), show("crackmini2")}, {}},
        pickUp("Pushgetcoin3", "getcoin3", {"crackcoin"}, "coin3_item", Gotcoin3),
        // The deep forest.
        {"Pushfdoor1", {}, {}, {show("fdoor2"), hide("fdoor1"), play(Cue::Door)}, {}},
        {"Pushheart", {}, {}, {clip("heartAnim", "heartAnim"), play(Cue::Pur)}, {}},
        // The first pieces of the two dishes: eaten, nothing more.
        {"Pushsh1", {}, {}, {hide("sh1"), play(Cue::Bite1)}, {}},
        {"Pushsh2", {}, {}, {hide("sh2"), play(Cue::Bite1)}, {}},
        {"Pushst1", {}, {}, {hide("st1"), play(Cue::Bite1)}, {}},
        {"Pushst2", {}, {}, {hide("st2"), play(Cue::Bite1)}, {}},
    };
    return rules;
}

// The last door: the key opens it and the secret hints; once opened it opens again without the key.
const std::vector<Rule>& lastDoor() {
    static const std::vector<Rule> choices = {
        {"",
         {},
         "lastkey_item",
         {hide("nandedoor1"), show("Lastdoor2"), hide("lastkey_item"), play(Cue::Door), hide("hintp1"), show("hintp2"), show("hinttop"),
          show("secretpanel")},
         Gotlastdoor},
        {"", Gotlastdoor, {}, {hide("nandedoor1"), show("Lastdoor2"), play(Cue::Door)}, {}},
        {"", {}, {}, {play(Cue::Locked), answer("Pushlastdoor1")}, {}},
    };
    return choices;
}

// The dinner's six flag-writing bites; each then checks whether the table is cleared.
const std::vector<Rule>& dinnerBites() {
    static const std::vector<Rule> rules = {
        {"Pushsh3", {}, {}, {hide("sh3"), play(Cue::Bite1), hide("shmini")}, Gotsh},
        {"Pushst3", {}, {}, {play(Cue::Bite1), hide("st3"), hide("stmini")}, Gotst},
        {"Pushic1", {}, {}, {play(Cue::Bite1), hide("ic1"), show("eaten1"), hide("ic1mini"), show("eaten1mini")}, Gotice1},
        {"Pushic2", {}, {}, {play(Cue::Bite1), hide("ic2"), show("eaten2"), hide("ic2mini"), show("eaten2mini")}, Gotice2},
        {"Pushic3", {}, {}, {play(Cue::Bite1), hide("ic3"), show("eaten3"), hide("ic3mini"), show("eaten3mini")}, Gotice3},
        {"Pushcock1", {}, {}, {play(Cue::Gulp), hide("cock1"), show("cock2")}, Gotcock},
    };
    return rules;
}

constexpr std::array<std::string_view, 6> kDinnerFlags = {Gotsh, Gotst, Gotice1, Gotice2, Gotice3, Gotcock};

const Steps kEnding = resolve({clip("toyAnim", "toyAnim"), play(Cue::Cute), show("toymini"), hide("hmini"), show("stars"),
                               show("thankyoumes"), show("dinnertomain"), hide("eatup"), hide("eatupmini")});

void bite(Closet1Manager& m, const ResolvedRule& rule) {
    const Progress p = m.progress();
    const std::string_view flag = rule.rule->setsFlag;
    const bool clears = std::all_of(kDinnerFlags.begin(), kDinnerFlags.end(), [&](std::string_view f) { return f == flag || p.has(f); });
    if (!clears) {
        run(m, rule);
        return;
    }
    // The bite that clears the table shows the ending before its flag is written, so the two reach the
    // save in one write: a kill between them would leave a cleared table and no ending to come.
    runSteps(m, rule.steps);
    runSteps(m, kEnding);
    m.progress().set(flag);
}

const std::vector<Later>& finaleSequences() {
    static const std::vector<Later> list = {
        {"coroutineGlove", 1.0F, {hide("unlock11")}},
        {"coroutineTennis", 1.0F, {show("tennisback")}},
    };
    return list;
}

}  // namespace

void describeFinaleChain(engine::ClassBuilder<Closet1Manager>& c) {
    describeRules(c, finaleRules());
    describeChoice(c, "Pushlastdoor1", lastDoor());
    for (const auto& rule : dinnerBites()) c.handler(std::string(rule.handler), [r = resolve(rule)](Closet1Manager& m) { bite(m, r); });
    describeLater(c, finaleSequences());
}

}  // namespace game
