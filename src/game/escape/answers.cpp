#include "game/escape/answers.hpp"

#include <algorithm>
#include <string>

#include "game/escape/closet1_manager.hpp"
#include "game/escape/object_names.hpp"
#include "game/progress/flags.hpp"

namespace game {

using namespace flags;

const std::vector<Answer>& answers() {
    static const std::vector<Answer> rows = {
        // The claw machine: power first, then a coin.
        {.handler = "Pushnoplaybtn", .missing = Gotelelock, .line = "power"},
        {.handler = "Pushnoplaybtn", .line = "coinfirst"},
        {.handler = "Pushsetcoin", .missing = Gotelelock, .holding = "coin3_item", .line = "power"},
        {.handler = "Pushsetcoin", .line = "slot"},
        // The dresses: the steamer without water, or nothing to steam with.
        {.handler = "Pushpinkbig1", .holding = "steamer_item", .line = "water"},
        {.handler = "Pushpinkbig1", .line = "creased"},
        {.handler = "Pushpurpbig1", .holding = "steamer_item", .line = "water"},
        {.handler = "Pushpurpbig1", .line = "creased"},
        // The screws hold without the screwdriver.
        {.handler = "Pushnail1", .line = "screws"},
        {.handler = "Pushnail2", .line = "screws"},
        {.handler = "Pushnail3", .line = "screws"},
        {.handler = "Pushnail4", .line = "screws"},
        {.handler = "Pushmetal", .line = "screws"},  // the plate itself, between its screws
        // Doors and drawers drawn in their views, shut until their lock opens.
        {.handler = "Pushperfdoor1", .missing = Gotperflock, .line = "locked"},
        {.handler = "Pushsockdoor1", .missing = Gotsocklock, .line = "locked"},
        {.handler = "Pushopendr1", .missing = Gotsetglovekey, .line = "locked"},
        {.handler = "Pushsetglovekey", .line = "locked"},  // its keyhole, tapped without the key
        {.handler = "Pushopenvdra1", .missing = Gotnecklock, .line = "locked"},
        {.handler = "Pushopenvdra2", .missing = Gotcralock, .line = "locked"},
        {.handler = "Pushendoor1", .missing = Gotinnlock, .line = "locked"},
        {.handler = "Pushlastdoor1", .missing = Gotlastdoor, .line = "locked"},
        // Places an item is used on, each with a word of what it wants.
        {.handler = "Pushsetmatch", .line = "dark"},
        {.handler = "Pushlit", .line = "unlit"},
        {.handler = "Pushseebench", .line = "far"},
        {.handler = "Pushseecloser", .line = "far"},
        {.handler = "Pushframe1", .line = "frame"},
        {.handler = "Pushframe2", .line = "frame"},
        {.handler = "Pushframe3", .line = "frame"},
        {.handler = "Pushemptypocket", .line = "empty"},
        {.handler = "Pushcactusspines", .line = "prickly"},
        {.handler = "Pushsetemb", .line = "fits"},
        {.handler = "Pushsettap", .line = "fits"},
        // The fitted faucet only drips: the steamer's water is elsewhere.
        {.handler = "Pushtapwall", .holding = "steamer_item", .line = "drip"},
        {.handler = "Pushsetstar", .line = "fits"},
        {.handler = "Pushsetcamera", .line = "fits"},
        {.handler = "Pushsetcrayon", .line = "fits"},
    };
    return rows;
}

const std::vector<std::string_view>& answerLines() {
    static const std::vector<std::string_view> lines = [] {
        std::vector<std::string_view> out;
        for (const auto& a : answers())
            if (std::find(out.begin(), out.end(), a.line) == out.end()) out.push_back(a.line);
        return out;
    }();
    return lines;
}

namespace {

std::string objectName(std::string_view line) { return "answer_" + std::string(line); }

// Each line's object, declared with the controller's others so the loader checks them.
const std::vector<ObjectId>& lineObjects() {
    static const std::vector<ObjectId> objects = [] {
        std::vector<ObjectId> out;
        for (auto line : answerLines()) out.emplace_back(objectName(line));
        return out;
    }();
    return objects;
}
const ObjectId answerPanel{"answerPanel"};
[[maybe_unused]] const auto& declaredLines = lineObjects();

ObjectId lineObject(std::string_view line) {
    const auto& lines = answerLines();
    return lineObjects()[static_cast<size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin())];
}

}  // namespace

std::string_view answerFor(const Closet1Manager& m, std::string_view handler) {
    for (const auto& a : answers()) {
        if (a.handler != handler) continue;
        if (!a.missing.empty() && m.progress().has(a.missing)) continue;
        if (!a.holding.empty() && !m.isSelected(a.holding)) continue;
        return a.line;
    }
    return {};
}

void AnswerLine::say(Closet1Manager& m, std::string_view line, double now) {
    if (!shown_.empty()) m.hide(lineObject(shown_));
    shown_ = line;
    until_ = now + kSeconds;
    m.show(lineObject(line));
    m.show(answerPanel);
}

void AnswerLine::advance(Closet1Manager& m, double now) {
    if (shown_.empty() || now < until_) return;
    m.hide(lineObject(shown_));
    m.hide(answerPanel);
    shown_ = {};
}

}  // namespace game
