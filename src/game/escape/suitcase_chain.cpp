#include "game/escape/suitcase_chain.hpp"

#include <array>

#include "game/escape/closet1_manager.hpp"
#include "game/escape/rules.hpp"
#include "game/progress/flags.hpp"

namespace game {

namespace {

using namespace flags;

const std::vector<Rule>& suitcaseRules() {
    static const std::vector<Rule> rules = {
        {.handler = "Pushclosesuit", .acts = {hide("suitcase3"), hide("suitcase2"), show("suitcase1"), play(Cue::Soft)}},
        // The two pockets that hold nothing say so, or their close-ups look unfinished.
        {.handler = "Pushemptypocket", .acts = {answer("Pushemptypocket")}},
        // The cactus close-up holds nothing to find; its spines say so.
        {.handler = "Pushcactusspines", .acts = {answer("Pushcactusspines")}},
        // Frame 2 replaces the desert's entrance by the inn's; frame 3 adds the forest's beside them.
        {.handler = "Pushframe1",
         .needsItem = "pic1_item",
         .acts = {hide("pic1_item"), show("pic1on"), show("pic1onmini"), show("descase"), play(Cue::Soft)},
         .setsFlag = Gotsetpic1},
        {.handler = "Pushframe2",
         .needsItem = "pic2_item",
         .acts = {hide("pic2_item"), show("pic2on"), show("pic2onmini"), show("grasscase"), hide("descase"), play(Cue::Soft)},
         .setsFlag = Gotsetpic2},
        {.handler = "Pushframe3",
         .needsItem = "lastphoto_item",
         .acts = {hide("lastphoto_item"), show("pic3on"), show("foreston"), show("forestcase"), play(Cue::Soft)},
         .setsFlag = Gotsetpic3},
        // The camera and the second photo.
        pickUp({.handler = "Pushgetcamera", .spot = "getcamera", .pictures = {"cameramini"}, .item = "camera_item", .flag = Gotcamera}),
        {.handler = "Pushsetcamera",
         .needsItem = "camera_item",
         .acts = {hide("camera_item"), hide("setcamera"), show("cameraon"), show("cameraonmini"), play(Cue::Elev)},
         .setsFlag = Gotsetcamera},
        {.handler = "Pushtakepic", .acts = {clip("fallAnim", "fallAnim"), hide("takepic"), show("getpic2"), play(Cue::Soft)}},
        pickUp({.handler = "Pushgetpic2", .spot = "getpic2", .item = "pic2_item", .flag = Gotpic2}),
        // The inn world.
        {.handler = "Pushlightup", .acts = {show("lightBig")}},
        {.handler = "Pushlightupclose", .acts = {hide("lightBig")}},
        {.handler = "Pushendoor1", .needsFlag = Gotinnlock, .acts = {show("endoor2"), hide("endoor1"), play(Cue::Door)}},
        {.handler = "Pushconst", .acts = {show("underBig")}},
        {.handler = "Pushconstclose", .acts = {hide("underBig")}},
        {.handler = "Pushbluedoor1", .acts = {show("bluedoor2"), hide("bluedoor1"), play(Cue::Door)}},
        pickUp({.handler = "Pushgetnecklace", .spot = "getnecklace", .item = "necklace_item", .flag = Gotnecklace}),
        {.handler = "Pushlit",
         .needsItem = "match_item",
         .acts = {hide("match_item"), hide("setmatch"), clip("candleAnim", "candleAnim"), play(Cue::Match)},
         .setsFlag = Gotlit},
        pickUp({.handler = "Pushgetbijou", .spot = "getgem", .pictures = {"getgem2"}, .item = "gem_item", .flag = Gotgem}),
        // Only the gem is tested: the necklace need not be in the bar.
        {.handler = "Pushnecksq",
         .needsItem = "gem_item",
         .acts = {hide("necklace_item"), hide("necklaceBig"), hide("gem_item"), show("necklace2Big"), show("necklace2_item"),
                  play(Cue::Item)},
         .setsFlag = Gotneckgem},
        {.handler = "Pushopenvdra1",
         .needsFlag = Gotnecklock,
         .acts = {hide("vasedra1"), show("vasedra1open"), play(Cue::Slide)}},
        {.handler = "Pushclosevdra1", .acts = {show("vasedra1"), hide("vasedra1open"), play(Cue::Slide)}},
        pickUp({.handler = "Pushgetbino", .spot = "getbino", .item = "bino_item", .flag = Gotbino}),
        // The binoculars stay in the bar after both looks.
        {.handler = "Pushseecloser", .needsItem = "bino_item", .acts = {show("closerAnim")}, .setsFlag = Gotseeicecream},
        {.handler = "Pushcloser1close", .acts = {hide("closerAnim")}},
        {.handler = "Pushseebench", .needsItem = "bino_item", .acts = {show("benchBig")}, .setsFlag = Gotseebench},
        {.handler = "Pushbenchclose", .acts = {hide("benchBig")}},
        {.handler = "Pushcatbro", .acts = {show("catbroBig"), play(Cue::Paper)}},
        {.handler = "Pushcatbroclose", .acts = {hide("catbroBig")}},
        {.handler = "Pushgetinnbro",
         .acts = {show("innbroBig"), show("innbro_item"), hide("getinnbro"), play(Cue::Item)},
         .setsFlag = Gotinnbro},
        {.handler = "Pushinnbro1", .acts = {hide("innbro1"), show("innbro2"), play(Cue::Paper)}},
        {.handler = "Pushopenvdra2", .needsFlag = Gotcralock, .acts = {hide("vasedra2"), show("vasedra2open"), play(Cue::Slide)}},
        {.handler = "Pushclosevdra2", .acts = {show("vasedra2"), hide("vasedra2open"), play(Cue::Slide)}},
        pickUp({.handler = "Pushgetcrayon", .spot = "getcrayon", .item = "crayon_item", .flag = Gotcrayon}),
        pickUp({.handler = "Pushgetpinkcard", .spot = "getpinkcard", .item = "pinkcard_item", .flag = Gotpinkcard}),
        {.handler = "Pushsetcrayon",
         .needsItem = "crayon_item",
         .acts = {hide("setcrayon"), hide("crayon_item"), show("crayons"), show("points"), play(Cue::Soft)},
         .setsFlag = Gotsetcrayons},
    };
    return rules;
}

// The lid opens onto the inside, or, once the spikey is taken, onto the slit one.
const std::vector<Rule>& openSuitcase() {
    static const std::vector<Rule> choices = {
        {.needsFlag = Gotspikey, .acts = {hide("suitcase1"), hide("suitcase2"), show("suitcase3"), play(Cue::Soft)}},
        {.acts = {hide("suitcase1"), show("suitcase2"), play(Cue::Soft)}},
    };
    return choices;
}

// Page 2 of the brochure: the pink card laid on it shows the message; without it the page turns back.
const std::vector<Rule>& brochurePage2() {
    static const std::vector<Rule> choices = {
        {.needsItem = "pinkcard_item", .acts = {show("pinkcardmask")}, .setsFlag = Gotmessage},
        {.acts = {hide("innbro2"), show("innbro1"), play(Cue::Paper), hide("pinkcardmask")}},
    };
    return choices;
}

// The desert's four picture rings. Pressing the shown picture shows the next;
// one press of each ring turns its "on" state on, and the press that turns on
// the last of the four lifts the cover.
struct Ring {
    std::array<std::string_view, 4> pictures;
    int count;
    bool DesertRings::*on;
    int turnsOn;   // pressing this picture shows the ring's on picture
    int turnsOff;  // pressing this one leaves it
};
const std::array<Ring, 4> kRings = {{
    {.pictures = {"cac1", "cac2", "cac3", "cac4"}, .count = 4, .on = &DesertRings::cacon, .turnsOn = 1, .turnsOff = 2},
    {.pictures = {"f1", "f2", "f3", "f4"}, .count = 4, .on = &DesertRings::floweron, .turnsOn = 3, .turnsOff = 0},
    {.pictures = {"h1", "h2", "h3", "h4"}, .count = 4, .on = &DesertRings::hanaon, .turnsOn = 0, .turnsOff = 1},
    {.pictures = {"cloud1", "cloud2", "", ""}, .count = 2, .on = &DesertRings::cloudon, .turnsOn = 0, .turnsOff = 1},
}};

const ObjectId cover{"cover"}, liftAnim{"liftAnim"};
// The pictures the desert shows on entry: two of the h ring, one of each other ring.
const std::vector<ObjectId> kDesertShown = declareObjects({"cac1", "f2", "h1", "h3", "cloud1"});
const std::vector<ObjectId> kDesertHidden = declareObjects({"cac2", "cac3", "cac4", "f1", "f3", "f4", "h2", "h4", "cloud2"});

}  // namespace

void SuitcaseChain::resetDesert(Closet1Manager& m) {
    for (auto n : kDesertShown) m.show(n);
    for (auto n : kDesertHidden) m.hide(n);
    rings_ = {};
}

void SuitcaseChain::pressRing(Closet1Manager& m, std::size_t ring, const std::vector<ObjectId>& pictures, int index) {
    const Ring& r = kRings[ring];
    m.play(Cue::Soft);
    m.show(pictures[static_cast<size_t>((index + 1) % r.count)]);
    m.hide(pictures[static_cast<size_t>(index)]);
    if (index == r.turnsOff) rings_.*r.on = false;
    if (index != r.turnsOn) return;
    rings_.*r.on = true;
    if (rings_.cacon && rings_.floweron && rings_.hanaon && rings_.cloudon) {
        m.show(cover);
        m.clip(liftAnim).play("liftAnim");
    }
}

void SuitcaseChain::describe(engine::ClassBuilder<Closet1Manager>& c) {
    describeRules(c, suitcaseRules());
    describeChoice(c, "Pushopensuit", openSuitcase());
    describeChoice(c, "Pushinnbro2", brochurePage2());
    for (std::size_t r = 0; r < kRings.size(); ++r) {
        const Ring& ring = kRings[r];
        const std::vector<ObjectId> pictures = declareObjects(std::vector(ring.pictures.begin(), ring.pictures.begin() + ring.count));
        for (int i = 0; i < ring.count; ++i) {
            const std::string_view picture = ring.pictures[static_cast<size_t>(i)];
            c.handler("Push" + std::string(picture), [r, pictures, i](Closet1Manager& m) { m.suitcase().pressRing(m, r, pictures, i); });
        }
    }
}

}  // namespace game
