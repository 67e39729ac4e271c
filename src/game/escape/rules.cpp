#include "game/escape/rules.hpp"

#include "engine/core/log.hpp"
#include "game/escape/closet1_manager.hpp"
#include "game/escape/items.hpp"

namespace game {

Rule pickUp(std::string_view handler, std::string_view spot, std::vector<std::string_view> pictures, std::string_view icon,
            std::string_view flag) {
    Rule r{handler, {}, {}, {}, flag};
    if (!spot.empty()) r.acts.push_back(hide(spot));
    for (auto p : pictures) r.acts.push_back(hide(p));
    const Item& it = item(icon);
    r.acts.push_back(show(it.icon));
    r.acts.push_back(show(it.closeup));
    r.acts.push_back(play(Cue::Item));
    return r;
}

void runActs(Closet1Manager& m, const std::vector<Act>& acts) {
    for (const auto& a : acts) {
        switch (a.kind) {
            case Act::Kind::Show: m.show(a.object); break;
            case Act::Kind::Hide: m.hide(a.object); break;
            case Act::Kind::Clip: m.clip(a.object).play(a.clip); break;
            case Act::Kind::StopClip: m.clip(a.object).stop(a.clip); break;
            case Act::Kind::Play: m.play(a.cue); break;
            case Act::Kind::Log: engine::Log::info(a.object); break;
            case Act::Kind::SetFlag: m.progress().set(a.object); break;
            case Act::Kind::Start: m.startSequence(a.object); break;
        }
    }
}

bool run(Closet1Manager& m, const Rule& rule) {
    if (!rule.needsFlag.empty() && !m.progress().has(rule.needsFlag)) return false;
    if (!rule.needsItem.empty() && !m.isSelected(rule.needsItem)) return false;
    runActs(m, rule.acts);
    if (!rule.setsFlag.empty()) m.progress().set(rule.setsFlag);
    return true;
}

void describeRules(engine::ClassBuilder<Closet1Manager>& c, const std::vector<Rule>& rules) {
    for (const auto& rule : rules) c.handler(std::string(rule.handler), [&rule](Closet1Manager& m) { run(m, rule); });
}

namespace {
bool namesObject(const Act& a) {
    return a.kind == Act::Kind::Show || a.kind == Act::Kind::Hide || a.kind == Act::Kind::Clip || a.kind == Act::Kind::StopClip;
}
engine::Task runLater(Closet1Manager& m, const Later& later) {
    co_await engine::Wait{later.seconds};
    runActs(m, later.acts);
}
}  // namespace

void describeChoice(engine::ClassBuilder<Closet1Manager>& c, std::string_view handler, const std::vector<Rule>& choices) {
    c.handler(std::string(handler), [&choices](Closet1Manager& m) {
        for (const auto& rule : choices)
            if (run(m, rule)) return;
    });
}

void describeLater(engine::ClassBuilder<Closet1Manager>& c, const std::vector<Later>& sequences) {
    for (const auto& later : sequences)
        c.sequence(std::string(later.sequence), [&later](Closet1Manager& m) { return runLater(m, later); });
}

std::vector<std::string_view> ruleObjectNames(const std::vector<Rule>& rules) {
    std::vector<std::string_view> names;
    for (const auto& r : rules)
        for (const auto& a : r.acts)
            if (namesObject(a)) names.push_back(a.object);
    return names;
}

std::vector<std::string_view> laterObjectNames(const std::vector<Later>& sequences) {
    std::vector<std::string_view> names;
    for (const auto& l : sequences)
        for (const auto& a : l.acts)
            if (namesObject(a)) names.push_back(a.object);
    return names;
}

}  // namespace game
