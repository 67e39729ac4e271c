#include "game/escape/hints.hpp"

#include <optional>
#include <string>

#include "engine/scene/scene_object.hpp"
#include "game/escape/closet1_manager.hpp"
#include "game/progress/flags.hpp"

namespace game {

namespace {

using namespace flags;

const ObjectId hintPanel{"hintPanel"};
// Named apart from the manager's handle of the same object: the files also build as one unit.
const ObjectId hintsSecretpanel{"secretpanel"};

using Steps = std::vector<std::vector<std::string_view>>;

// What each page's hint leads to, in the page's order: the step is done once all of these exist.
const Steps& pageSteps() {
    static const Steps steps = {
        {Gotmatch},
        {Gotsetmatch, Gotwaterlock},
        {Gotsocklock, Gotsetwater},
        {Gotbothdress},
        {Gotperflock, Gotsetperf},
        {Gotsetcrab},
        {Gotelelock, Gotcat},
        {Gotallnails, Gotpalmlock},
        {Gotsettap, Gotstar},
        {Gotsetstar, Gotcamera},
        {Gotpic2, Gotinnlock},
        {Gotlit, Gotnecklock, Gotseeicecream, Gotseebench},
        {Gotcralock, Gotsetallcrayons},
        {Gotglovekey, Gotglove},
        {Gotsetglove, Gotballpin},
        {Gotlastdoor},
    };
    return steps;
}

// The shot that cracks the wall writes no flag; the way to the crack it shows on the first
// wall stays (and is saved) from then on.
constexpr std::string_view kCrackShown = "tocrack";

// A page handler shows its page and hides only its two neighbours, so the
// pages are made for next and previous buttons.
void turnTo(Closet1Manager& m, const std::vector<ObjectId>& pages, size_t i) {
    if (i > 0) m.hide(pages[i - 1]);
    m.show(pages[i]);
    if (i + 1 < pages.size()) m.hide(pages[i + 1]);
}

// A jump of any length: only the page turned to stays shown in its row.
void showOnly(Closet1Manager& m, const std::vector<HintPage>& pages, size_t i) {
    for (size_t k = 0; k < pages.size(); ++k)
        if (k != i) m.hide(pages[k].object);
    m.show(pages[i].object);
}

// The first page of the row whose step is not done, if any.
std::optional<size_t> firstOpenStep(const Closet1Manager& m, const std::vector<HintPage>& pages) {
    const Progress progress = m.progress();
    for (size_t i = 0; i < pages.size(); ++i) {
        for (auto flag : pages[i].doneWhen)
            if (!progress.has(flag)) return i;
        for (auto shown : pages[i].shownWhenDone)
            if (!m.obj(shown).activeSelf()) return i;
    }
    return std::nullopt;
}

void turnToWhereIAm(Closet1Manager& m) {
    const auto& pages = hintPages();
    if (const auto i = firstOpenStep(m, pages)) return showOnly(m, pages, *i);
    showOnly(m, pages, pages.size() - 1);
    if (!m.obj(hintsSecretpanel).activeSelf()) return;
    const auto& secrets = secretHintPages();
    showOnly(m, secrets, firstOpenStep(m, secrets).value_or(secrets.size() - 1));
}

}  // namespace

const std::vector<HintPage>& hintPages() {
    static const std::vector<HintPage> pages = [] {
        std::vector<HintPage> out;
        for (int n = 1; n <= 16; ++n) {
            const auto k = std::to_string(n);
            out.push_back({.object = "hint" + k,
                           .handler = "Pushtohint" + k,
                           .cover = "cv" + k,
                           .coverHandler = "PushCv" + k,
                           .doneWhen = pageSteps()[static_cast<size_t>(n - 1)]});
        }
        return out;
    }();
    return pages;
}

const std::vector<HintPage>& secretHintPages() {
    // The second page's handler is spelled without the e.
    static const std::vector<HintPage> pages = {
        {.object = "sechint1", .handler = "Pushtosechint1", .doneWhen = {Gotspikey}},
        {.object = "sechint2", .handler = "Pushtoschint2", .shownWhenDone = {kCrackShown}},
        {.object = "sechint3", .handler = "Pushtosechint3", .doneWhen = {Gotcoin3}},
        {.object = "sechint4", .handler = "Pushtosechint4", .doneWhen = {Gotsetpic3}},
        {.object = "sechint5", .handler = "Pushtosechint5", .doneWhen = {Gotsh, Gotst, Gotice1, Gotice2, Gotice3, Gotcock}},
    };
    return pages;
}

void describeHints(engine::ClassBuilder<Closet1Manager>& c) {
    c.handler("PushhintBtn", [](Closet1Manager& m) { m.show(hintPanel); });
    c.handler("Pushhintclose", [](Closet1Manager& m) { m.hide(hintPanel); });
    c.handler(std::string(kHintWhereIAm), turnToWhereIAm);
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
