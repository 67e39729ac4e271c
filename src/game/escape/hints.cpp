#include "game/escape/hints.hpp"

#include <string>

#include "game/escape/closet1_manager.hpp"

namespace game {

namespace {

// A page handler shows its page and hides only its two neighbours, so the
// pages are made for next and previous buttons.
void turnTo(Closet1Manager& m, const std::vector<HintPage>& pages, size_t i) {
    if (i > 0) m.hide(pages[i - 1].object);
    m.show(pages[i].object);
    if (i + 1 < pages.size()) m.hide(pages[i + 1].object);
}

}  // namespace

const std::vector<HintPage>& hintPages() {
    static const std::vector<HintPage> pages = [] {
        std::vector<HintPage> out;
        for (int n = 1; n <= 16; ++n) {
            const auto k = std::to_string(n);
            out.push_back({"hint" + k, "Pushtohint" + k, "cv" + k, "PushCv" + k});
        }
        return out;
    }();
    return pages;
}

const std::vector<HintPage>& secretHintPages() {
    // The second page's handler is spelled without the e.
    static const std::vector<HintPage> pages = {
        {"sechint1", "Pushtosechint1", "", ""}, {"sechint2", "Pushtoschint2", "", ""}, {"sechint3", "Pushtosechint3", "", ""},
        {"sechint4", "Pushtosechint4", "", ""}, {"sechint5", "Pushtosechint5", "", ""},
    };
    return pages;
}

std::vector<std::string_view> hintObjectNames() {
    std::vector<std::string_view> out{"hintPanel", "hinttop", "secretpanel", "hintp1", "hintp2"};
    for (const auto& p : hintPages()) out.insert(out.end(), {p.object, p.cover});
    for (const auto& p : secretHintPages()) out.push_back(p.object);
    return out;
}

void describeHints(engine::ClassBuilder<Closet1Manager>& c) {
    c.handler("PushhintBtn", [](Closet1Manager& m) { m.show("hintPanel"); });
    c.handler("Pushhintclose", [](Closet1Manager& m) { m.hide("hintPanel"); });
    for (const auto* pages : {&hintPages(), &secretHintPages()})
        for (size_t i = 0; i < pages->size(); ++i) {
            const HintPage& p = (*pages)[i];
            c.handler(p.handler, [pages, i](Closet1Manager& m) { turnTo(m, *pages, i); });
            if (!p.cover.empty()) c.handler(p.coverHandler, [&p](Closet1Manager& m) { m.hide(p.cover); });
        }
}

}  // namespace game
