// Checks over the generated game scene as a player meets it: every text fits
// its box and breaks by the rules in both languages (Japanese between phrases,
// as ICU finds them, laid out as the game does from the build's marks), and the
// controls of each view are large enough and far enough apart to hit with a finger.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "engine/files/game_files.hpp"
#include "engine/input/pointer_router.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/font_faces.hpp"
#include "engine/render/text_layout.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/escape/dial_locks.hpp"
#include "game/escape/item_bar.hpp"
#include "game/escape/items.hpp"
#include "game/presentation/localize_text.hpp"
#include "game_world.hpp"
#include "icu_marks.hpp"
#include "scene_groups.hpp"

namespace {

using engine::Rect;
using engine::SceneObject;

// A tap target at least this big on the 1080-wide canvas: 44 CSS px on a 390-px-wide phone...
constexpr float kMinTarget = 122;
// Letters of a label at least this high, of running text (more than one line) this.
constexpr float kMinLetters = 34;
constexpr float kMinBodyLetters = 39;
// ...no two controls overlapping or nearer than this...
constexpr float kMinGap = 0;
// ...and none within a finger's width of the way back or an arrow.
constexpr float kNavGap = 48;

std::vector<SceneObject*> subtree(SceneObject& root) {
    std::vector<SceneObject*> out{&root};
    for (size_t i = 0; i < out.size(); ++i)
        for (const auto& c : out[i]->children()) out.push_back(c.get());
    return out;
}

// A toggle that never flips (an item's slot) takes no tap of its own: what it holds does.
bool isControl(const SceneObject& o) { return o.button || (o.toggle && o.toggle->interactable) || o.isPiece(); }

bool isNav(const SceneObject& o) {
    const std::string& n = o.name();
    auto ends = [&n](std::string_view s) { return n.size() >= s.size() && n.compare(n.size() - s.size(), s.size(), s) == 0; };
    return ends("_back") || ends("_left") || ends("_right") || ends("_prev") || ends("_next") || n == "crayonback";
}

/// The space between two rects: negative when they overlap.
float gap(const Rect& a, const Rect& b) {
    const float dx = std::max(b.x - (a.x + a.w), a.x - (b.x + b.w));
    const float dy = std::max(b.y - (a.y + a.h), a.y - (b.y + b.h));
    return std::max(dx, dy);
}

bool within(const SceneObject& o, const SceneObject& ancestor) {
    for (const SceneObject* p = o.parent(); p; p = p->parent())
        if (p == &ancestor) return true;
    return false;
}

bool reachable(engine::Scene& scene, SceneObject& o) {
    // Only what a tap at its middle reaches counts: a lid or another control on top hides it.
    for (SceneObject* hit = engine::PointerRouter::hitTest(scene, o.canvasRect().centre()); hit; hit = hit->parent())
        if (hit == &o) return true;
    return false;
}

/// The area a press takes, as the pointer router finds it: a piece's collider, or its rect where
/// it has a picture (whichever is larger); any other control's rect. Both as drawn, scaled.
Rect pressedArea(const SceneObject& o) {
    Rect r = o.canvasRect();
    if (o.scale != 1) {
        const engine::Vec2 c = r.centre();
        r = {c.x - r.w * o.scale / 2, c.y - r.h * o.scale / 2, r.w * o.scale, r.h * o.scale};
    }
    if (!o.collider || o.behaviours().empty()) return r;
    const engine::Shape s = engine::shapeOf(o);
    const engine::Vec2 half = s.circle ? engine::Vec2{s.radius, s.radius} : s.half;
    const Rect shape{s.centre.x - half.x, s.centre.y - half.y, half.x * 2, half.y * 2};
    if (!o.image) return shape;
    return std::min(r.w, r.h) >= std::min(shape.w, shape.h) ? r : shape;
}

// Controls a puzzle keeps smaller than a finger, and why.
const std::map<std::string, std::string, std::less<>> kSmallerByDesign = {
    // The five gowns hang shoulder to shoulder on the rail beside the long gown the view is drawn
    // round: 88 to 100 px across each in the 470 px left to them, though 640 px tall. Five thumbs
    // across would need the rail to take the long gown's room.
    {"hs_Roomgown_Pushpink1", "a gown on the crowded rail"},
    {"hs_Roomgown_Pushpurp1", "a gown on the crowded rail"},
    {"hs_Roomgown_Pushblk1", "a gown on the crowded rail"},
    {"hs_Roomgown_Pushgrn1", "a gown on the crowded rail"},
    {"hs_Roomgown_Pushflw1", "a gown on the crowded rail"},
};

/// Each view, each close-up card and each panel on its own over an empty screen, with the
/// controls a tap reaches on it as the game starts.
struct Placed {
    SceneObject* object;
    Rect area;  // where it takes a press, as the group shows it
};
struct Group {
    std::string name;
    std::vector<Placed> controls;  // shown and reached by a tap as the game starts
    std::vector<Placed> later;     // hidden for now: they show as the chains go on
};

Group collectGroup(engine::Scene& scene, SceneObject& group, std::string name = {}) {
    Group g{name.empty() ? group.name() : std::move(name), {}, {}};
    for (SceneObject* o : subtree(group)) {
        if (o == &group || !isControl(*o)) continue;
        if (o->activeInHierarchy() && reachable(scene, *o)) g.controls.push_back({o, pressedArea(*o)});
        else if (!o->activeInHierarchy()) g.later.push_back({o, pressedArea(*o)});
    }
    return g;
}

std::vector<Group> controlGroups(engine::Scene& scene) {
    std::vector<Group> out;
    auto collect = [&](SceneObject& group, std::string name = {}) { out.push_back(collectGroup(scene, group, std::move(name))); };
    forEachGroupAlone(scene, [&](SceneObject& group) { collect(group); });
    for (const char* panel : {"hintPanel", "menuPanel", "howto", "Hud"}) {
        SceneObject& p = *scene.find(panel);
        p.setActive(true);
        collect(p);
        p.setActive(false);
    }
    // The item bar full, page by page: the slots with the page buttons on either side.
    SceneObject& bar = *scene.find("itembar");
    auto& layout = *bar.behaviour<game::ItemBar>();
    bar.setActive(true);
    for (int page = 0;; ++page) {
        layout.update();
        collect(bar, "itembar page " + std::to_string(page + 1));
        if (!layout.next->activeSelf()) break;
        layout.NextPage();
    }
    bar.setActive(false);
    // The hint pages as the player meets them once a reward has taken the offer away, the secret ones out.
    SceneObject& hints = *scene.find("hintPanel");
    SceneObject& offer = *scene.find("hinttop");
    SceneObject& secrets = *scene.find("secretpanel");
    hints.setActive(true);
    offer.setActive(false);
    secrets.setActive(true);
    collect(hints, "hintPanel without its offer");
    // The offer's own controls come back only with the offer, which lies over the pages.
    std::erase_if(out.back().later, [&offer](const Placed& p) { return within(*p.object, offer); });
    offer.setActive(true);
    secrets.setActive(false);
    hints.setActive(false);
    return out;
}

/// The title as it opens, and its notice on its own.
std::vector<Group> titleGroups(engine::Scene& scene) {
    SceneObject& notice = *scene.find("AttentionPanel");
    notice.setActive(false);
    std::vector<Group> out{collectGroup(scene, scene.root(), "TitleScene")};
    for (const auto& top : scene.root().children()) top->setActive(top.get() == &notice);
    out.push_back(collectGroup(scene, notice));
    return out;
}

void checkSizesAndGaps(const std::vector<Group>& groups, std::set<std::string, std::less<>>& excused) {
    for (const auto& [group, controls, later] : groups) {
        for (const auto& [c, r] : controls) {
            if (std::min(r.w, r.h) >= kMinTarget) continue;
            if (kSmallerByDesign.count(c->name())) excused.insert(c->name());
            else ADD_FAILURE() << group << ": " << c->name() << " takes a press over " << r.w << " x " << r.h << ", smaller than a finger";
        }
        for (size_t i = 0; i < controls.size(); ++i)
            for (size_t j = i + 1; j < controls.size(); ++j) {
                SceneObject& a = *controls[i].object;
                SceneObject& b = *controls[j].object;
                if (within(a, b) || within(b, a)) continue;  // a control carried by another moves and hides with it
                const float margin = isNav(a) || isNav(b) ? kNavGap : kMinGap;
                const float d = gap(controls[i].area, controls[j].area);
                if (d < margin)
                    ADD_FAILURE() << group << ": " << a.name() << " and " << b.name() << (d < 0 ? " overlap" : " are only ")
                                  << (d < 0 ? "" : std::to_string(static_cast<int>(d)) + " px apart");
            }
        // The way back and the arrows stay, so whatever shows later keeps clear of them too.
        for (const auto& [nav, navArea] : controls) {
            if (!isNav(*nav)) continue;
            for (const auto& [c, area] : later) {
                if (isNav(*c)) continue;  // another page's or view's own way on takes the same place
                const float d = gap(navArea, area);
                if (d < kNavGap) ADD_FAILURE() << group << ": " << c->name() << ", once shown, is only " << d << " px from " << nav->name();
            }
        }
    }
}

TEST(SceneCheck, ControlsOnEveryViewAreBigEnoughAndApart) {
    std::set<std::string, std::less<>> excused;
    {
        GameWorld g;
        g.start();
        // Every item held, so the bar fills its pages.
        for (const auto& item : game::items()) g.manager().show(item.icon);
        checkSizesAndGaps(controlGroups(g.w.scene()), excused);
    }
    {
        GameWorld g;
        g.w.start("TitleScene");
        g.w.frames(1);
        checkSizesAndGaps(titleGroups(g.w.scene()), excused);
    }
    for (const auto& [name, why] : kSmallerByDesign)
        EXPECT_TRUE(excused.count(name)) << name << " is listed as smaller than a finger (" << why << ") but no longer is, or is gone";
}

/// Shows one view of the scene on its own, as the game starts.
void showOnly(engine::Scene& scene, const std::string& view) {
    for (const auto& top : scene.root().children()) top->setActive(top->name() == "Views");
    for (const auto& v : scene.find("Views")->children()) v->setActive(v->name() == view);
}

bool reaches(engine::Scene& scene, engine::Vec2 at, const SceneObject& o) {
    for (SceneObject* hit = engine::PointerRouter::hitTest(scene, at); hit; hit = hit->parent())
        if (hit == &o) return true;
    return false;
}

bool insideControl(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->parent())
        if (isControl(*p)) return true;
    return false;
}

std::optional<Rect> overlap(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

TEST(SceneCheck, EveryMagnifierLiesInsideTheHotspotItOpensAndATapOnItReachesIt) {
    GameWorld g;
    g.start();
    engine::Scene& scene = g.w.scene();
    int badges = 0;
    for (const auto& view : scene.find("Views")->children()) {
        for (SceneObject* badge : subtree(*view)) {
            const std::string& n = badge->name();
            if (n.size() < 6 || n.compare(n.size() - 6, 6, "_badge") != 0 || !badge->parent()->button) continue;
            ++badges;
            SceneObject& hotspot = *badge->parent();
            showOnly(scene, view->name());
            const bool was = hotspot.activeSelf();
            hotspot.setActive(true);  // one a chain shows later, as it will be
            const Rect b = badge->canvasRect(), h = hotspot.canvasRect();
            if (b.x < h.x || b.y < h.y || b.x + b.w > h.x + h.w || b.y + b.h > h.y + h.h)
                ADD_FAILURE() << view->name() << ": " << n << " reaches out of " << hotspot.name();
            if (hotspot.activeInHierarchy() && !reaches(scene, b.centre(), hotspot)) {
                SceneObject* hit = engine::PointerRouter::hitTest(scene, b.centre());
                ADD_FAILURE() << view->name() << ": a tap on " << n << " reaches " << (hit ? hit->name() : "nothing")
                              << ", not " << hotspot.name();
            }
            hotspot.setActive(was);
        }
    }
    EXPECT_GT(badges, 40) << "the views' hotspots carry their magnifiers";
}

TEST(SceneCheck, ATapOnAThingDrawnOverAControlStaysWithTheThing) {
    // A picture drawn in front of a control that lets presses through hands a tap on it to the
    // control behind (a box in the cabinet closing the door). Each view as the game starts, and
    // with each of its hidden controls shown in turn, as the chains will show them.
    GameWorld g;
    g.start();
    engine::Scene& scene = g.w.scene();
    for (const auto& view : scene.find("Views")->children()) {
        showOnly(scene, view->name());
        std::vector<SceneObject*> states{nullptr};
        for (SceneObject* o : subtree(*view))
            if (isControl(*o) && !o->activeInHierarchy()) states.push_back(o);
        for (SceneObject* later : states) {
            std::vector<SceneObject*> turnedOn;
            for (SceneObject* p = later; p && p != view.get(); p = p->parent())
                if (!p->activeSelf()) {
                    p->setActive(true);
                    turnedOn.push_back(p);
                }
            const auto all = subtree(*view);
            std::vector<SceneObject*> drawn;  // in drawing order
            for (SceneObject* o : scene.allObjects())
                if (o->activeInHierarchy() && std::find(all.begin(), all.end(), o) != all.end()) drawn.push_back(o);
            for (size_t t = 0; t < drawn.size(); ++t) {
                SceneObject& thing = *drawn[t];
                if (&thing == view.get() || !thing.image || thing.image->picture.empty() || thing.image->blocksPointer ||
                    thing.image->color.a <= 0 || insideControl(thing))  // see-through until a clip shows it
                    continue;
                for (size_t c = 0; c < t; ++c) {
                    SceneObject& control = *drawn[c];
                    if (!isControl(control) || (later && &control != later && &thing != later && !within(thing, *later)))
                        continue;
                    const auto both = overlap(thing.canvasRect(), control.canvasRect());
                    if (both && reaches(scene, both->centre(), control))
                        ADD_FAILURE() << view->name() << (later ? " with " + later->name() + " shown" : std::string())
                                      << ": " << thing.name() << " is drawn over " << control.name()
                                      << " and a tap on it reaches " << control.name();
                }
            }
            for (SceneObject* p : turnedOn) p->setActive(false);
        }
    }
}

TEST(SceneCheck, LocksMarkersKeyholesAndCluesStandClearOfEachOther) {
    // A lock hanging over another lock's plate, a keyhole or its clue leaves the player guessing
    // which drawer it keeps shut. Every lock and its opened marker, with the keyhole and the clue
    // pictures lying in the views, each as it shows at some time.
    GameWorld g;
    g.start();
    engine::Scene& scene = g.w.scene();
    struct Mark {
        SceneObject* object;
        std::string lock;  // a lock and its own marker take the same place, one after the other
    };
    std::vector<Mark> marks;
    for (const auto& lock : game::dialLocks()) {
        marks.push_back({scene.find(lock.lockObject), std::string(lock.id)});
        marks.push_back({scene.find(lock.shownOnOpen.front()), std::string(lock.id)});
    }
    for (const char* other : {"setglovekey", "unlock11", "sockclue", "palmclue", "stampclue", "flowerclue", "matchmask",
                              // the colouring: its opened marker, the hollow it opened and the symbols on the pictures
                              "Unlock10", "keymaskAnim", "catred_symbol", "shred_symbol", "icered_symbol", "topsred_symbol",
                              "pantsred_symbol"})
        marks.push_back({scene.find(other), other});
    auto viewOf = [](SceneObject* o) {
        while (o->parent() && o->parent()->name() != "Views") o = o->parent();
        return o;
    };
    for (size_t i = 0; i < marks.size(); ++i)
        for (size_t j = i + 1; j < marks.size(); ++j) {
            const auto& [a, lockA] = marks[i];
            const auto& [b, lockB] = marks[j];
            if (lockA == lockB || viewOf(a) != viewOf(b)) continue;
            if (gap(a->canvasRect(), b->canvasRect()) < 0)
                ADD_FAILURE() << viewOf(a)->name() << ": " << a->name() << " and " << b->name() << " overlap";
        }
}

TEST(SceneCheck, WhatLiesInsideAnOpenDoorIsNotTheDoor) {
    // An open door's picture shows the shelves behind it: a tap on them must not close it.
    struct Inside {
        const char* view;
        const char* door;   // shown open
        engine::Vec2 at;    // on something drawn inside
        const char* what;
    };
    const Inside cases[] = {
        {"Roomcabinet", "cabidoor2", {675, 797}, "the box on the shelf"},
        {"Roomcabinet", "cabidoor2", {410, 790}, "the folded cloths"},
        {"Roomwater", "wcabi2", {345, 1300}, "the pink jar"},
        {"Roomsocklock", "sockdoor2", {330, 660}, "the empty inside"},
    };
    GameWorld g;
    g.start();
    engine::Scene& scene = g.w.scene();
    for (const auto& [view, door, at, what] : cases) {
        showOnly(scene, view);
        SceneObject& open = *scene.find(door);
        open.setActive(true);
        EXPECT_FALSE(reaches(scene, at, open)) << view << ": a tap on " << what << " closes " << door;
        bool closable = false;  // from its leaf it still closes
        for (SceneObject* o : subtree(open))
            if (o->button && reaches(scene, o->canvasRect().centre(), *o) && (o == &open || o->name() == std::string(door) + "_hit"))
                closable = true;
        EXPECT_TRUE(closable) << view << ": " << door << " can still be closed";
        open.setActive(false);
    }
}

TEST(SceneCheck, ADishsLastPieceIsReachedOnlyOnceTheRestOfItIsEaten) {
    // The piece whose handler writes the dish's flag lies under the others, out of every tap's reach.
    struct Dish {
        const char* last;
        std::vector<const char*> others;
    };
    const Dish dishes[] = {{"sh3", {"sh1", "sh2"}}, {"st3", {"st1", "st2"}}};
    GameWorld g;
    g.start();
    engine::Scene& scene = g.w.scene();
    showOnly(scene, "Roomdinnerup");
    for (const auto& [last, others] : dishes) {
        SceneObject& piece = *scene.find(last);
        std::vector<Rect> where{piece.canvasRect()};
        for (const auto& c : piece.children()) where.push_back(c->canvasRect());
        auto reachedAnywhere = [&] {
            for (const Rect& r : where)
                for (float y = r.y + 2; y < r.y + r.h; y += 8)
                    for (float x = r.x + 2; x < r.x + r.w; x += 8)
                        if (reaches(scene, {x, y}, piece)) return true;
            return false;
        };
        // Every mix of the others still there: all, each one alone.
        std::vector<std::vector<const char*>> left{others};
        for (const char* o : others) left.push_back({o});
        for (const auto& shown : left) {
            for (const char* o : others) scene.find(o)->setActive(std::find(shown.begin(), shown.end(), o) != shown.end());
            EXPECT_FALSE(reachedAnywhere()) << last << " can be eaten while " << shown.front() << " is still there";
        }
        for (const char* o : others) scene.find(o)->setActive(false);
        EXPECT_TRUE(reachedAnywhere()) << last << " can be eaten at last";
    }
}

TEST(SceneCheck, EveryTextFitsItsBoxAndBreaksByTheRulesInBothLanguages) {
    // The fonts and break marks the game reads from the build's data.
    std::string why;
    const auto fonts = engine::loadGameFonts(engine::FolderFiles(WARDROBE_DATA_DIR), why);
    ASSERT_TRUE(fonts) << why;
    ASSERT_GT(fonts->breaks.size(), 0U) << "the build wrote no line break marks";
    engine::FontFaces faces(*fonts);
    // Every scene of the game, in both languages.
    std::vector<std::pair<std::string, std::string>> runs;
    for (const auto& f : std::filesystem::directory_iterator(std::filesystem::path(WARDROBE_DATA_DIR) / "scenes"))
        if (f.path().extension() == ".json")
            for (const char* lang : {"ja", "en"}) runs.emplace_back(f.path().stem().string(), lang);
    ASSERT_FALSE(runs.empty());
    for (const auto& [scene, lang] : runs) {
        GameWorld g;
        g.w.platform.language = lang;
        engine::ProgressStore(g.w.save).setFlag("Gotopening");
        g.w.start(scene);
        g.w.frames(1);
        faces.setLanguage(lang);
        auto check = [&](const SceneObject& o, const engine::Text& text) {
            if (text.text.empty()) return;
            const Rect box = o.canvasRect();
            const auto lines = faces.layout(text, box.w);
            const int px = static_cast<int>(std::lround(text.size));
            const bool japanese = engine::hasJapanese(text.text);
            const auto measure = [&](std::string_view s) { return faces.width(s, px, japanese); };
            std::ostringstream where;
            where << scene << " " << lang << " " << o.name() << " \"" << text.text << "\"";
            for (const auto& p : engine::lineBreakProblems(text.text, tools::icuBreakMarks(text.text), lines, box.w, measure))
                ADD_FAILURE() << where.str() << ": " << p;
            for (const auto& l : lines)
                if (measure(l) > box.w + 1) ADD_FAILURE() << where.str() << ": \"" << l << "\" is wider than the box";
            // Readable at arm's length on a 390-px-wide phone: 12 CSS px for a label, 14 for running text.
            const float shown = text.size * o.scale;
            if (shown < kMinLetters || (lines.size() > 1 && shown < kMinBodyLetters))
                ADD_FAILURE() << where.str() << ": letters " << shown << " px high, smaller than "
                              << (lines.size() > 1 ? kMinBodyLetters : kMinLetters);
            const float height = static_cast<float>(faces.lineHeight(px) * static_cast<int>(lines.size()));
            if (height > box.h + 2)
                ADD_FAILURE() << where.str() << ": " << lines.size() << " lines are " << height << " px high, the box " << box.h;
        };
        for (SceneObject* o : g.w.scene().allObjects()) {
            if (o->text) check(*o, *o->text);
            // Texts put in place when their object starts: the language's version, whether shown yet or not.
            for (const auto& b : o->behaviours())
                if (auto* l = dynamic_cast<game::LocalizeText*>(b.get()); l && o->text) {
                    engine::Text t = *o->text;
                    t.text = l->textFor(lang);
                    check(*o, t);
                }
        }
    }
}

}  // namespace
