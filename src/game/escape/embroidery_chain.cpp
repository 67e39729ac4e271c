#include "game/escape/embroidery_chain.hpp"

#include "game/escape/closet1_manager.hpp"
#include "game/escape/rules.hpp"
#include "game/progress/flags.hpp"

namespace game {

namespace {

const std::vector<Rule>& embroideryRules() {
    static const std::vector<Rule> rules = {
        {"Pushelelock", {}, {}, {show("elelockBig")}, {}},
        {"Pushelelockclose", {}, {}, {hide("elelockBig")}, {}},
        // The end of the switch arrangement; called again at every physics step until the switches are hidden.
        {"Eleallset",
         {},
         {},
         {show("unlock4"), show("buttons"), show("grnlight"), hide("nolight"), hide("elelock"), hide("el1"), hide("el2"), hide("el3"),
          hide("el4"), play(Cue::Unlock), show("minielepanel"), show("micelepanel")},
         flags::Gotelelock},
    };
    return rules;
}

}  // namespace

std::vector<std::string_view> embroideryChainObjectNames() { return ruleObjectNames(embroideryRules()); }

void describeEmbroideryChain(engine::ClassBuilder<Closet1Manager>& c) { describeRules(c, embroideryRules()); }

}  // namespace game
