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
            case Act::Kind::Play: m.play(a.cue); break;
            case Act::Kind::Log: engine::Log::info(a.object); break;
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

std::vector<std::string_view> ruleObjectNames(const std::vector<Rule>& rules) {
    std::vector<std::string_view> names;
    for (const auto& r : rules)
        for (const auto& a : r.acts)
            if (a.kind != Act::Kind::Play && a.kind != Act::Kind::Log) names.push_back(a.object);
    return names;
}

}  // namespace game
