#include "game/escape/embroidery_chain.hpp"

#include <array>

#include "engine/anim/clip.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/escape/closet1_manager.hpp"
#include "game/escape/rules.hpp"
#include "game/progress/flags.hpp"

namespace game {

namespace {

using namespace flags;

const std::vector<Rule>& embroideryRules() {
    static const std::vector<Rule> rules = {
        {.handler = "Pushelelock", .acts = {show("elelockBig")}},
        {.handler = "Pushelelockclose", .acts = {hide("elelockBig")}},
        {.handler = "Pushwin1", .acts = {hide("win1"), show("win2"), play(Cue::Cabi)}},
        {.handler = "Pushwin2", .acts = {hide("win2"), show("win1"), play(Cue::Cabi)}},
        {.handler = "Pushopendr2", .needsFlag = Gotpalmlock, .acts = {hide("madrawer2"), show("madrawer2b"), play(Cue::Slide)}},
        {.handler = "Pushclosedr2", .acts = {hide("madrawer2b"), show("madrawer2"), play(Cue::Slide)}},
        {.handler = "Pushfugu", .acts = {clip("pukuAnim", "pukuAnim"), play(Cue::Pop)}},
        // The plate says why it stays on.
        {.handler = "Pushmetal", .acts = {answer("Pushmetal")}},
        // Dead until a coin is in, and says what it wants.
        {.handler = "Pushnoplaybtn", .acts = {play(Cue::Elev), answer("Pushnoplaybtn")}},
        // The coin back from the machine without power: no close-up, no flag.
        {.handler = "Pushgetcoin2", .acts = {hide("getcoin2"), show("coin_item"), play(Cue::Soft)}},
        pickUp({.handler = "Pushgetdriver", .spot = "getdriver", .pictures = {"driver"}, .item = "driver_item", .flag = Gotdriver}),
        pickUp({.handler = "Pushgettap", .spot = "gettap", .item = "tap_item", .flag = Gottap}),
        pickUp({.handler = "Pushgetcoin", .spot = "getcoin", .pictures = {"coin", "coinmini"}, .item = "coin_item", .flag = Gotcoin}),
        pickUp({.handler = "Pushgetstar", .spot = "getstar", .item = "star_item", .flag = Gotstar}),
        pickUp({.handler = "Pushgetlastphoto", .spot = "getlastphoto", .item = "lastphoto_item", .flag = Gotlastphoto}),
        pickUp({.handler = "Pushgetpic1", .spot = "getpic1", .item = "pic1_item", .flag = Gotpic1}),
        {.handler = "Pushsettap",
         .needsItem = "tap_item",
         .acts = {hide("settap"), show("tapmini"), hide("tap_item"), show("tapwall"), play(Cue::Soft)},
         .setsFlag = Gotsettap},
        {.handler = "Pushsetstar",
         .needsItem = "star_item",
         .acts = {hide("star_item"), hide("setstar"), show("staron"), show("ministarwall"), clip("picAnim", "picAnim"),
                  play(Cue::Click)},
         .setsFlag = Gotsetstar},
        // The end of the switch arrangement; called again at every physics step until the switches are hidden.
        {.handler = "Eleallset",
         .acts = {show("unlock4"), show("buttons"), show("grnlight"), hide("nolight"), hide("elelock"), hide("el1"), hide("el2"),
                  hide("el3"), hide("el4"), play(Cue::Unlock), show("minielepanel"), show("micelepanel")},
         .setsFlag = Gotelelock},
    };
    return rules;
}

// The coin slot: the first case that holds.
const std::vector<Rule>& coinSlot() {
    static const std::vector<Rule> choices = {
        {.needsFlag = Gotelelock,
         .needsItem = "coin_item",
         .acts = {hide("coin_item"), hide("noplaybtn"), show("playbtn"), clip("insertAnim", "insertAnim"), show("insertAnim"),
                  play(Cue::Coin)}},
        {.needsFlag = Gotelelock,
         .needsItem = "coin3_item",
         .acts = {hide("coin3_item"), hide("noplaybtn"), show("playbtn"), clip("insertAnim", "insertAnim"), show("insertAnim"),
                  setFlag(Gotsetcoin3), play(Cue::Coin)}},
        // No power: the coin drops and comes back out half a second later.
        {.needsItem = "coin_item",
         .acts = {hide("coin_item"), clip("insertAnim", "insertAnim"), show("insertAnim"), startSequence("coroutineInsert"),
                  play(Cue::Coin)}},
    };
    return choices;
}

// The tap on the fish's pipe: it opens the fish on the coin; once the coin is taken the fish stays
// as it is, or every turn would bring the coin back for the taking.
const std::vector<Rule>& tapTurns() {
    static const std::vector<Rule> choices = {
        // Once the fish is empty, the steamer held under the faucet gets only a drip, and says so.
        {.needsFlag = Gotcoin, .needsItem = "steamer_item", .acts = {answer("Pushtapwall")}},
        {.needsFlag = Gotcoin, .acts = {play(Cue::Wheel)}},
        {.acts = {clip("fugutaAnim", "fugutaAnim"), show("fugumini"), play(Cue::Wheel)}},
    };
    return choices;
}

// The coin dropped without power, back out to be taken.
const std::vector<Act> kCoinBack = {show("getcoin2"), hide("insertAnim")};

const std::vector<Later>& clawSequences() {
    static const std::vector<Later> list = {
        {.sequence = "coroutineInsert", .seconds = 0.5F, .acts = kCoinBack},
        {.sequence = "coroutineClaw", .seconds = 7.0F, .acts = {hide("clawAnim")}},
        {.sequence = "coroutineClaw2", .seconds = 5.0F, .acts = {hide("clawAnim2")}},
    };
    return list;
}

// The live play button: which prize depends only on the third coin's flag.
const ObjectId playbtn{"playbtn"};
const Steps kLastPrize = resolve({show("noplaybtn"), show("getlastphoto"), show("clawAnim2"), startSequence("coroutineClaw2")});
const Steps kStarPrize =
    resolve({hide("starmini2"), show("noplaybtn"), show("getstar"), show("clawAnim"), startSequence("coroutineClaw")});

void playClaw(Closet1Manager& m) {
    m.play(Cue::Elev);
    const bool lastCoin = m.progress().has(Gotsetcoin3);
    m.hide(playbtn);
    runSteps(m, lastCoin ? kLastPrize : kStarPrize);
}

// The nails: each pulls its own with the screwdriver; any of them takes the plate off once the other three are out.
struct Nail {
    std::string_view handler;
    ObjectId nail;
    std::string_view flag;
    std::array<std::string_view, 3> sisters;
};
const std::array<Nail, 4> kNails = {{
    {.handler = "Pushnail1", .nail = ObjectId("nail1"), .flag = Gotnail1, .sisters = {Gotnail2, Gotnail3, Gotnail4}},
    {.handler = "Pushnail2", .nail = ObjectId("nail2"), .flag = Gotnail2, .sisters = {Gotnail1, Gotnail3, Gotnail4}},
    {.handler = "Pushnail3", .nail = ObjectId("nail3"), .flag = Gotnail3, .sisters = {Gotnail1, Gotnail2, Gotnail4}},
    {.handler = "Pushnail4", .nail = ObjectId("nail4"), .flag = Gotnail4, .sisters = {Gotnail1, Gotnail2, Gotnail3}},
}};
const ObjectId metal{"metal"};
const HeldItem driver = held("driver_item");

void pullNail(Closet1Manager& m, const Nail& n) {
    if (m.isSelected(driver)) {
        m.hide(n.nail);
        m.progress().set(n.flag);
        m.play(Cue::Elev);
    } else {
        m.refuse(n.handler);  // the nail holds without the screwdriver
    }
    for (auto sister : n.sisters)
        if (!m.progress().has(sister)) return;
    m.hide(metal);
    m.progress().set(Gotallnails);
    m.hide(driver.icon);
}

// The cat: ear, tail, ear, paw, tail, paw. Each right press moves the wiggle to the part wanted next.
using Part = EmbroideryChain::CatPart;
constexpr std::array<Part, 6> kCatOrder = {Part::Ear, Part::Tail, Part::Ear, Part::Paw, Part::Tail, Part::Paw};
// Each part's clip has the name of the object it plays on.
const ObjectId earAnim{"earAnim"}, tailAnim{"tailAnim"}, pawAnim{"pawAnim"};
ObjectId clipOf(Part p) { return p == Part::Ear ? earAnim : p == Part::Tail ? tailAnim : pawAnim; }

// A part whose wiggle stops goes back to rest: left askew, it would look as if it still moved,
// and the player could not tell which part is wanted next.
void stillPart(Closet1Manager& m, ObjectId part) {
    engine::Animator& a = m.clip(part);
    a.stop(part.name());
    if (const engine::Clip* c = a.find(part.name())) engine::applyClip(*c, 0);
}

const Steps kCatSolved = resolve({stopClip("pawAnim", "pawAnim"), hide("catbody"), show("catbody2"), hide("catbodymini"),
                                  show("catbodymini2"), show("getdriver"), hide("eye"), hide("pawAnim"), hide("tailAnim"),
                                  hide("earAnim")});

}  // namespace

int EmbroideryChain::catState() const {
    int n = 0;
    while (n < 6 && cstep[static_cast<size_t>(n)]) ++n;
    return n;
}

void EmbroideryChain::restartCat(Closet1Manager& m) {
    cstep.fill(false);
    m.clip(pawAnim).stop("pawAnim");
    m.clip(tailAnim).stop("tailAnim");
}

void EmbroideryChain::lookUpAtCat(Closet1Manager& m) {
    if (m.progress().has(Gotcat)) {
        m.clip(earAnim).stop("earAnim");
        cstep[0] = true;
    } else {
        m.clip(earAnim).play("earAnim");
    }
}

void EmbroideryChain::resetCat(Closet1Manager& m) {
    cstep.fill(false);
    stillPart(m, pawAnim);
    stillPart(m, tailAnim);
    m.clip(earAnim).play("earAnim");
}

void EmbroideryChain::solveCat(Closet1Manager& m) {
    runSteps(m, kCatSolved);
    cstep[5] = true;
    m.play(Cue::Cute);
    m.progress().set(Gotcat);
}

void EmbroideryChain::pressCat(Closet1Manager& m, Part part) {
    // The ear and the tail purr first, right or wrong.
    if (part != Part::Paw) m.play(Cue::Pur);
    const int state = catState();
    const bool right = state < 6 && kCatOrder[static_cast<size_t>(state)] == part;
    if (right && state == 5) {
        solveCat(m);
        return;
    }
    if (right) {
        const ObjectId now = clipOf(part);
        const ObjectId next = clipOf(kCatOrder[static_cast<size_t>(state) + 1]);
        stillPart(m, now);
        m.clip(next).play(next.name());
        cstep[static_cast<size_t>(state)] = true;
    } else {
        resetCat(m);
    }
    if (part == Part::Paw) m.play(Cue::Pur);
}

void returnDroppedCoin(Closet1Manager& m) {
    // Without power a coin never stays in the slot: one there when the game starts was on its way back
    // out when the game before ended, and would otherwise be kept there for good.
    static const Steps coinBack = resolve(kCoinBack);
    if (!m.progress().has(Gotelelock) && m.obj(std::string_view("insertAnim")).activeSelf()) runSteps(m, coinBack);
}

void EmbroideryChain::describe(engine::ClassBuilder<Closet1Manager>& c) {
    describeRules(c, embroideryRules());
    describeChoice(c, "Pushsetcoin", coinSlot());
    describeChoice(c, "Pushtapwall", tapTurns());
    describeLater(c, clawSequences());
    c.handler("Pushplaybtn", playClaw);
    for (const auto& n : kNails) c.handler(std::string(n.handler), [&n](Closet1Manager& m) { pullNail(m, n); });
    c.handler("Pushear", [](Closet1Manager& m) { m.embroidery().pressCat(m, Part::Ear); });
    c.handler("Pushtail", [](Closet1Manager& m) { m.embroidery().pressCat(m, Part::Tail); });
    c.handler("Pushpaw", [](Closet1Manager& m) { m.embroidery().pressCat(m, Part::Paw); });
}

}  // namespace game
