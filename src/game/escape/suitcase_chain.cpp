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
        {"Pushclosesuit", {}, {}, {hide("suitcase3"), hide("suitcase2"), show("suitcase1"), play(Cue::Soft)}, {}},
        // The two pockets that hold nothing say so, or their close-ups look unfinished.
        {"Pushemptypocket", {}, {}, {answer("Pushemptypocket")}, {}},
        // Frame 2 replaces the desert's entrance by the inn's; frame 3 adds the forest's beside them.
        {"Pushframe1", {}, "pic1_item", {hide("pic1_item"), show("pic1on"), show("pic1onmini"), show("descase"), play(Cue::Soft)}, Gotsetpic1},
        {"Pushframe2",
         {},
         "pic2_item",
         {hide("pic2_item"), show("pic2on"), show("pic2onmini"), show("grasscase"), hide("descase"), play(Cue::Soft)},
         Gotsetpic2},
        {"Pushframe3", {}, "lastphoto_item", {hide("lastphoto_item"), show("pic3on"), show("foreston"), show("forestcase"), play(Cue::Soft)},
         Gotsetpic3},
        // The camera and the second photo.
        pickUp("Pushgetcamera", "getcamera", {"cameramini"}, "camera_item", Gotcamera),
        {"Pushsetcamera", {}, "camera_item", {hide("camera_item"), hide("setcamera"), show("cameraon"), show("cameraonmini"), play(Cue::Elev)},
         Gotsetcamera},
        {"Pushtakepic", {}, {}, {clip("fallAnim", "fallAnim"), hide("takepic"), show("getpic2"), play(Cue::Soft)}, {}},
        pickUp("Pushgetpic2", "getpic2", {}, "pic2_item", Gotpic2),
        // The inn world.
        {"Pushlightup", {}, {}, {show("lightBig")}, {}},
        {"Pushlightupclose", {}, {}, {hide("lightBig")}, {}},
        {"Pushendoor1", Gotinnlock, {}, {show("endoor2"), hide("endoor1"), play(Cue::Door)}, {}},
        {"Pushconst", {}, {}, {show("underBig")}, {}},
        {"Pushconstclose", {}, {}, {hide("underBig")}, {}},
        {"Pushbluedoor1", {}, {}, {show("bluedoor2"), hide("bluedoor1"), play(Cue::Door)}, {}},
        pickUp("Pushgetnecklace", "getnecklace", {}, "necklace_item", Gotnecklace),
        {"Pushlit", {}, "match_item", {hide("match_item"), hide("setmatch"), clip("candleAnim", "candleAnim"), play(Cue::Match)}, Gotlit},
        pickUp("Pushgetbijou", "getgem", {"getgem2"}, "gem_item", Gotgem),
        // Only the gem is tested: the necklace need not be in the bar.
        {"Pushnecksq",
         {},
         "gem_item",
         {hide("necklace_item"), hide("necklaceBig"), hide("gem_item"), show("necklace2Big"), show("necklace2_item"), play(Cue::Item)},
         Gotneckgem},
        {"Pushopenvdra1", Gotnecklock, {}, {hide("vasedra1"), show("vasedra1open"), play(Cue::Slide)}, {}},
        {"Pushclosevdra1", {}, {}, {show("vasedra1"), hide("vasedra1open"), play(Cue::Slide)}, {}},
        pickUp("Pushgetbino", "getbino", {}, "bino_item", Gotbino),
        // The binoculars stay in the bar after both looks.
        {"Pushseecloser", {}, "bino_item", {show("closerAnim")}, Gotseeicecream},
        {"Pushcloser1close", {}, {}, {hide("closerAnim")}, {}},
        {"Pushseebench", {}, "bino_item", {show("benchBig")}, Gotseebench},
        {"Pushbenchclose", {}, {}, {hide("benchBig")}, {}},
        {"Pushcatbro", {}, {}, {show("catbroBig"), play(Cue::Paper)}, {}},
        {"Pushcatbroclose", {}, {}, {hide("catbroBig")}, {}},
        {"Pushgetinnbro", {}, {}, {show("innbroBig"), show("innbro_item"), hide("getinnbro"), play(Cue::Item)}, Gotinnbro},
        {"Pushinnbro1", {}, {}, {hide("innbro1"), show("innbro2"), play(Cue::Paper)}, {}},
        {"Pushopenvdra2", Gotcralock, {}, {hide("vasedra2"), show("vasedra2open"), play(Cue::Slide)}, {}},
        {"Pushclosevdra2", {}, {}, {show("vasedra2"), hide("vasedra2open"), play(Cue::Slide)}, {}},
        pickUp("Pushgetcrayon", "getcrayon", {}, "crayon_item", Gotcrayon),
        pickUp("Pushgetpinkcard", "getpinkcard", {}, "pinkcard_item", Gotpinkcard),
        {"Pushsetcrayon", {}, "crayon_item", {hide("setcrayon"), hide("crayon_item"), show("crayons"), show("points"), play(Cue::Soft)},
         Gotsetcrayons},
    };
    return rules;
}

// The lid opens onto the inside, or, once the spikey is taken, onto the slit one.
const std::vector<Rule>& openSuitcase() {
    static const std::vector<Rule> choices = {
        {"", Gotspikey, {}, {hide("suitcase1"), hide("suitcase2"), show("suitcase3"), play(Cue::Soft)}, {}},
        {"", {}, {}, {hide("suitcase1"), show("suitcase2"), play(Cue::Soft)}, {}},
    };
    return choices;
}

// Page 2 of the brochure: the pink card laid on it shows the message; without it the page turns back.
const std::vector<Rule>& brochurePage2() {
    static const std::vector<Rule> choices = {
        {"", {}, "pinkcard_item", {show("pinkcardmask")}, Gotmessage},
        {"", {}, {}, {hide("innbro2"), show("innbro1"), play(Cue::Paper), hide("pinkcardmask")}, {}},
    };
    return choices;
}

// The desert's four picture rings. Pressing the shown picture shows the next;
// one press of each ring turns its "on" state on, and the press that turns on
// the last of the four lifts the cover.
struct Ring {
    std::array<std::string_view, 4> pictures;
    int count;
    bool Closet1Manager::*on;
    int turnsOn;   // pressing this picture shows the ring's on picture
    int turnsOff;  // pressing this one leaves it
};
const std::array<Ring, 4> kRings = {{
    {{"cac1", "cac2", "cac3", "cac4"}, 4, &Closet1Manager::cacon, 1, 2},
    {{"f1", "f2", "f3", "f4"}, 4, &Closet1Manager::floweron, 3, 0},
    {{"h1", "h2", "h3", "h4"}, 4, &Closet1Manager::hanaon, 0, 1},
    {{"cloud1", "cloud2", "", ""}, 2, &Closet1Manager::cloudon, 0, 1},
}};

const ObjectId cover{"cover"}, liftAnim{"liftAnim"};

void pressRing(Closet1Manager& m, const Ring& ring, const std::vector<ObjectId>& pictures, int index) {
    m.play(Cue::Soft);
    m.show(pictures[static_cast<size_t>((index + 1) % ring.count)]);
    m.hide(pictures[static_cast<size_t>(index)]);
    if (index == ring.turnsOff) m.*ring.on = false;
    if (index != ring.turnsOn) return;
    m.*ring.on = true;
    if (m.cacon && m.floweron && m.hanaon && m.cloudon) {
        m.show(cover);
        m.clip(liftAnim).play("liftAnim");
    }
}

}  // namespace

void describeSuitcaseChain(engine::ClassBuilder<Closet1Manager>& c) {
    describeRules(c, suitcaseRules());
    describeChoice(c, "Pushopensuit", openSuitcase());
    describeChoice(c, "Pushinnbro2", brochurePage2());
    for (const auto& ring : kRings) {
        const std::vector<ObjectId> pictures = declareObjects(std::vector(ring.pictures.begin(), ring.pictures.begin() + ring.count));
        for (int i = 0; i < ring.count; ++i) {
            const std::string_view picture = ring.pictures[static_cast<size_t>(i)];
            c.handler("Push" + std::string(picture), [&ring, pictures, i](Closet1Manager& m) { pressRing(m, ring, pictures, i); });
        }
    }
}

}  // namespace game
