/*
 * Turns the rows of the puzzle tables into handlers and timed sequences. When a row is registered,
 * resolve swaps its object names for handles and its item for a held item. A press then goes
 * through run, which makes the tests, lets runSteps apply the effects in row order and writes the
 * flag last.
 */
#include "game/escape/rules.hpp"

#include "engine/core/log.hpp"
#include "game/escape/closet1_manager.hpp"
#include "game/escape/items.hpp"

namespace game {

Rule pickUp(const PickUp& p) {
    Rule r{.handler = p.handler, .setsFlag = p.flag};
    if (!p.spot.empty()) r.acts.push_back(hide(p.spot));
    for (auto picture : p.pictures) r.acts.push_back(hide(picture));
    const Item& it = item(p.item);
    r.acts.push_back(show(it.icon));
    r.acts.push_back(show(it.closeup));
    r.acts.push_back(play(Cue::Item));
    return r;
}

namespace {
bool namesObject(const Act& a) {
    return a.kind == Act::Kind::Show || a.kind == Act::Kind::Hide || a.kind == Act::Kind::Clip || a.kind == Act::Kind::StopClip;
}
// Takes the steps by value: the coroutine's frame needs its own copy to use after the wait.
engine::Task runLater(Closet1Manager& m, float seconds, Steps steps) {
    co_await engine::Wait{seconds};
    runSteps(m, steps);
}
}  // namespace

Steps resolve(const std::vector<Act>& acts) {
    Steps steps;
    // Only the four kinds that act on an object declare a name; a flag or sequence name passed to
    // ObjectId would be declared as a scene object.
    for (const auto& a : acts) steps.push_back({a, namesObject(a) ? ObjectId(a.object) : ObjectId()});
    return steps;
}

// Keeps a pointer to the row, so the row must outlive the handler; suitcaseRules, for one, returns
// a function-local static.
ResolvedRule resolve(const Rule& rule) {
    ResolvedRule r{.rule = &rule, .steps = resolve(rule.acts)};
    if (!rule.needsItem.empty()) r.needsItem = held(rule.needsItem);
    return r;
}

void runSteps(Closet1Manager& m, const Steps& steps) {
    for (const auto& [a, object] : steps) {
        switch (a.kind) {
            case Act::Kind::Show: m.show(object); break;
            case Act::Kind::Hide: m.hide(object); break;
            case Act::Kind::Clip: m.clip(object).play(a.clip); break;
            case Act::Kind::StopClip: m.clip(object).stop(a.clip); break;
            case Act::Kind::Play: m.play(a.cue); break;
            case Act::Kind::Log: engine::Log::info(a.object); break;
            case Act::Kind::SetFlag: m.progress().set(a.object); break;
            case Act::Kind::Start: m.startSequence(a.object); break;
            case Act::Kind::Answer: m.refuse(a.object); break;
        }
    }
}

bool run(Closet1Manager& m, const ResolvedRule& r) {
    const Rule& rule = *r.rule;
    if (!rule.needsFlag.empty() && !m.progress().has(rule.needsFlag)) return false;
    // Both tests come before any effect, so a refused press changes nothing, and a row may hide
    // the very item it needs, as Pushframe1 does.
    if (r.needsItem && !m.isSelected(*r.needsItem)) return false;
    runSteps(m, r.steps);
    if (!rule.setsFlag.empty()) m.progress().set(rule.setsFlag);
    return true;
}

void describeRules(engine::ClassBuilder<Closet1Manager>& c, const std::vector<Rule>& rules) {
    for (const auto& rule : rules)
        c.handler(std::string(rule.handler), [r = resolve(rule)](Closet1Manager& m) {
            if (!run(m, r)) m.refuse(r.rule->handler);
        });
}

void describeChoice(engine::ClassBuilder<Closet1Manager>& c, std::string_view handler, const std::vector<Rule>& choices) {
    std::vector<ResolvedRule> resolved;
    for (const auto& rule : choices) resolved.push_back(resolve(rule));
    c.handler(std::string(handler), [name = std::string(handler), resolved](Closet1Manager& m) {
        // Order decides: a row without tests passes at once and must come last. Pushopensuit tries
        // its Gotspikey row first and otherwise falls to the untested one.
        for (const auto& rule : resolved)
            if (run(m, rule)) return;
        m.refuse(name);
    });
}

void describeLater(engine::ClassBuilder<Closet1Manager>& c, const std::vector<Later>& sequences) {
    for (const auto& later : sequences)
        c.sequence(std::string(later.sequence),
                   [seconds = later.seconds, steps = resolve(later.acts)](Closet1Manager& m) { return runLater(m, seconds, steps); });
}

}  // namespace game
