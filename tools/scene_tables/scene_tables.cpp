// Writes the game's tables that the scene builders lay out objects for (languages, locks,
// items, cues, routes, answers' lines, overlays, placement sensors, the colouring's crayons and
// areas, the hint pages) as JSON, so the scene file is built from the tables the game runs on.
//     scene_tables OUT.json
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/languages.hpp"
#include "game/escape/answers.hpp"
#include "game/escape/cues.hpp"
#include "game/escape/dial_locks.hpp"
#include "game/escape/hints.hpp"
#include "game/escape/items.hpp"
#include "game/escape/navigation.hpp"
#include "game/pieces/crayons.hpp"
#include "game/pieces/placement_puzzles.hpp"

namespace {

using Json = nlohmann::ordered_json;

// Copies each entry into a std::string, so one template serves lists of any element type that
// std::string can be explicitly built from. Order and duplicates are kept as they stand in the
// list.
template <class List>
Json names(const List& list) {
    // A default-constructed Json is null, so starting from an explicit array makes an empty list
    // come out as [] instead of null. The other builders start their arrays the same way.
    Json out = Json::array();
    for (const auto& n : list) out.push_back(std::string(n));
    return out;
}

// Only the name of each cue is exported; names() can't be used here because the entries are
// structs, not strings.
Json cues() {
    Json out = Json::array();
    for (const auto& c : game::kCues) out.push_back(std::string(c.name));
    return out;
}

Json locks() {
    Json out = Json::array();
    for (const auto& l : game::dialLocks()) {
        Json dials = Json::array();
        // Dials are numbered from 1 up to and including l.dials(): a lock with 3 dials gets the
        // handlers for 1, 2 and 3, in that order.
        for (int n = 1; n <= l.dials(); ++n) dials.push_back(game::dialHandler(l, n));
        // A braced list made up solely of pairs that start with a string becomes a JSON object, so
        // each lock is appended as one object. The field and look names come from the game's own
        // functions, which keeps them in step with the lock table. The clip is one shared
        // constant, repeated in every lock.
        out.push_back({{"id", l.id},
                       {"lockObject", l.lockObject},
                       {"panel", l.panel},
                       {"openHandler", l.openHandler},
                       {"closeHandler", l.closeHandler},
                       {"dialHandlers", dials},
                       {"pictures", l.pictures},
                       {"shownOnOpen", names(l.shownOnOpen)},
                       {"hiddenOnOpen", names(l.hiddenOnOpen)},
                       {"imagesField", game::imagesField(l)},
                       {"picturesField", game::picturesField(l)},
                       {"panelShutLook", game::panelShutLook(l)},
                       {"panelOpenLook", game::panelOpenLook(l)},
                       {"openClip", std::string(game::kOpenClip)}});
    }
    return out;
}

Json items() {
    Json out = Json::array();
    for (const auto& i : game::items())
        out.push_back({{"toggle", i.toggle}, {"icon", i.icon}, {"closeup", i.closeup}, {"select", i.select}, {"open", i.open}});
    return out;
}

Json specialCloses() {
    Json out = Json::array();
    for (const auto& c : game::specialCloses()) out.push_back({{"closeup", c.closeup}, {"handler", c.handler}});
    return out;
}

Json routes() {
    Json out = Json::array();
    for (const auto& r : game::navigationRoutes())
        out.push_back({{"handler", r.handler}, {"shows", names(r.shows)}, {"hides", names(r.hides)}});
    return out;
}

Json transitions() {
    Json out = Json::array();
    for (const auto& t : game::transitions())
        out.push_back({{"handler", t.handler}, {"overlay", t.overlay}, {"clip", t.clip}, {"showOverlay", t.showOverlay}});
    return out;
}

// Reads only static members, so no puzzle object is created. With no argument to deduce from, the
// caller must name the type, as in puzzle<game::PerfumePuzzle>().
template <class Puzzle>
Json puzzle() {
    Json sensors = Json::array();
    for (const auto& s : Puzzle::sensors) sensors.push_back({{"className", s.className}, {"tag", s.tag}, {"logName", s.logName}});
    return {{"pieceClass", Puzzle::pieceClass}, {"sensors", sensors}};
}

Json hintPages(const std::vector<game::HintPage>& pages) {
    Json out = Json::array();
    for (const auto& p : pages) {
        Json page = {{"object", p.object}, {"handler", p.handler}};
        // A page with an empty cover gets neither cover key, so a reader must test for their
        // presence. Otherwise update() adds both after "object" and "handler".
        if (!p.cover.empty()) page.update({{"cover", p.cover}, {"coverHandler", p.coverHandler}});
        out.push_back(page);
    }
    return out;
}

Json languages() {
    Json out = Json::array();
    for (const auto& l : engine::kLanguages)
        out.push_back({{"code", l.code}, {"fieldSuffix", l.fieldSuffix}, {"menuLabel", l.menuLabel}});
    return out;
}

Json colouring() {
    Json crayons = Json::array();
    // The crayon's stem is written under the key "colour", while a target's stem keeps the key
    // "stem".
    for (const auto& c : game::kCrayons) crayons.push_back({{"className", c.className}, {"colour", c.stem}});
    Json targets = Json::array();
    for (const auto& t : game::kTargets) targets.push_back({{"stem", t.stem}, {"tag", t.tag}});
    return {{"crayons", crayons}, {"targets", targets}};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: scene_tables OUT.json\n";
        return 2;
    }
    // Everything is built before the output file is opened, so an exception while collecting the
    // tables leaves an existing file untouched. The ordered Json type keeps the keys in the order
    // written here instead of sorting them.
    const Json tables = {{"languages", languages()},
                         {"cues", cues()},
                         {"locks", locks()},
                         {"items", items()},
                         {"itemCloseHandler", game::kItemCloseHandler},
                         {"specialCloses", specialCloses()},
                         {"dressCloseups", names(game::kDressCloseups)},
                         {"routes", routes()},
                         {"answerLines", names(game::answerLines())},
                         {"transitions", transitions()},
                         {"puzzles", {{"perfume", puzzle<game::PerfumePuzzle>()}, {"switches", puzzle<game::SwitchPuzzle>()}}},
                         {"colouring", colouring()},
                         {"hints", {{"pages", hintPages(game::hintPages())}, {"secretPages", hintPages(game::secretHintPages())}}}};
    std::ofstream out(argv[1]);
    // The argument 1 puts each element on its own line, indented by one space per level. dump()
    // throws if a string is not valid UTF-8.
    out << tables.dump(1) << "\n";
    // A failed open sets the stream's fail state, which the insertions above leave set, so a bad
    // path is caught here too. The exit code is 1, against 2 for wrong usage.
    if (!out) {
        std::cerr << "scene_tables: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
