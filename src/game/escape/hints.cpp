#include "game/escape/hints.hpp"

#include <string>

#include "game/escape/closet1_manager.hpp"

namespace game {

namespace {

const ObjectId hintPanel{"hintPanel"};

// A page handler shows its page and hides only its two neighbours, so the
// pages are made for next and previous buttons.
void turnTo(Closet1Manager& m, const std::vector<ObjectId>& pages, size_t i) {
    if (i > 0) m.hide(pages[i - 1]);
    m.show(pages[i]);
    if (i + 1 < pages.size()) m.hide(pages[i + 1]);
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

void describeHints(engine::ClassBuilder<Closet1Manager>& c) {
    c.handler("PushhintBtn", [](Closet1Manager& m) { m.show(hintPanel); });
    c.handler("Pushhintclose", [](Closet1Manager& m) { m.hide(hintPanel); });
    for (const auto* pages : {&hintPages(), &secretHintPages()}) {
        std::vector<ObjectId> objects;
        for (const auto& p : *pages) objects.emplace_back(p.object);
        for (size_t i = 0; i < pages->size(); ++i) {
            const HintPage& p = (*pages)[i];
            c.handler(p.handler, [objects, i](Closet1Manager& m) { turnTo(m, objects, i); });
            if (!p.cover.empty()) c.handler(p.coverHandler, [cover = ObjectId(p.cover)](Closet1Manager& m) { m.hide(cover); });
        }
    }
}

}  // namespace game
