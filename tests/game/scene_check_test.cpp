// Checks over the generated game scene as a player meets it: every text fits
// its box and breaks by the rules in both languages, and the controls of each
// view are large enough and far enough apart to hit with a finger.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "engine/input/pointer_router.hpp"
#include "engine/render/font_faces.hpp"
#include "engine/render/text_layout.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/presentation/localize_text.hpp"
#include "game_world.hpp"

namespace {

using engine::Rect;
using engine::SceneObject;

// A tap target at least this big on the 1080-wide canvas (about 6 mm on a phone)...
constexpr float kMinTarget = 88;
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

bool isControl(const SceneObject& o) { return o.button || o.toggle || o.isPiece(); }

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

/// Each view, each close-up card and each panel on its own over an empty screen, with the
/// controls a tap reaches on it as the game starts.
struct Group {
    std::string name;
    std::vector<SceneObject*> controls;  // shown and reached by a tap as the game starts
    std::vector<SceneObject*> later;     // hidden for now: they show as the chains go on
};

std::vector<Group> controlGroups(engine::Scene& scene) {
    std::vector<Group> out;
    auto collect = [&](SceneObject& group, std::string name = {}) {
        Group g{name.empty() ? group.name() : std::move(name), {}, {}};
        for (SceneObject* o : subtree(group)) {
            if (o == &group || !isControl(*o)) continue;
            if (o->activeInHierarchy() && reachable(scene, *o)) g.controls.push_back(o);
            else if (!o->activeInHierarchy()) g.later.push_back(o);
        }
        out.push_back(std::move(g));
    };
    for (const auto& top : scene.root().children()) top->setActive(false);
    for (const char* holder : {"Views", "Closeups", "LockPanels"}) {
        SceneObject& h = *scene.find(holder);
        h.setActive(true);
        for (const auto& group : h.children()) {
            for (const auto& other : h.children()) other->setActive(other == group);
            collect(*group);
        }
        h.setActive(false);
    }
    for (const char* panel : {"hintPanel", "menuPanel", "howto"}) {
        SceneObject& p = *scene.find(panel);
        p.setActive(true);
        collect(p);
        p.setActive(false);
    }
    // The hint pages as the player meets them once a reward has taken the offer away, the secret ones out.
    SceneObject& hints = *scene.find("hintPanel");
    SceneObject& offer = *scene.find("hinttop");
    SceneObject& secrets = *scene.find("secretpanel");
    hints.setActive(true);
    offer.setActive(false);
    secrets.setActive(true);
    collect(hints, "hintPanel without its offer");
    // The offer's own controls come back only with the offer, which lies over the pages.
    std::erase_if(out.back().later, [&offer](SceneObject* o) { return within(*o, offer); });
    offer.setActive(true);
    secrets.setActive(false);
    hints.setActive(false);
    return out;
}

TEST(SceneCheck, ControlsOnEveryViewAreBigEnoughAndApart) {
    GameWorld g;
    g.start();
    for (const auto& [group, controls, later] : controlGroups(g.w.scene())) {
        for (SceneObject* c : controls) {
            const Rect r = c->canvasRect();
            if (std::min(r.w, r.h) < kMinTarget)
                ADD_FAILURE() << group << ": " << c->name() << " is " << r.w << " x " << r.h << ", smaller than a finger";
        }
        for (size_t i = 0; i < controls.size(); ++i)
            for (size_t j = i + 1; j < controls.size(); ++j) {
                SceneObject& a = *controls[i];
                SceneObject& b = *controls[j];
                if (within(a, b) || within(b, a)) continue;  // a control carried by another moves and hides with it
                const float margin = isNav(a) || isNav(b) ? kNavGap : kMinGap;
                const float d = gap(a.canvasRect(), b.canvasRect());
                if (d < margin)
                    ADD_FAILURE() << group << ": " << a.name() << " and " << b.name() << (d < 0 ? " overlap" : " are only ")
                                  << (d < 0 ? "" : std::to_string(static_cast<int>(d)) + " px apart");
            }
        // The way back and the arrows stay, so whatever shows later keeps clear of them too.
        for (SceneObject* nav : controls) {
            if (!isNav(*nav)) continue;
            for (SceneObject* c : later) {
                if (isNav(*c)) continue;  // another page's or view's own way on takes the same place
                const float d = gap(nav->canvasRect(), c->canvasRect());
                if (d < kNavGap) ADD_FAILURE() << group << ": " << c->name() << ", once shown, is only " << d << " px from " << nav->name();
            }
        }
    }
}

TEST(SceneCheck, EveryTextFitsItsBoxAndBreaksByTheRulesInBothLanguages) {
    std::string why;
    const auto files = engine::findFonts(why);
    ASSERT_TRUE(files) << why;
    engine::FontFaces faces(*files);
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
        auto check = [&](const SceneObject& o, const engine::Text& text) {
            if (text.text.empty()) return;
            const Rect box = o.canvasRect();
            const auto lines = faces.layout(text, box.w);
            const int px = static_cast<int>(std::lround(text.size));
            const bool japanese = engine::hasJapanese(text.text);
            std::ostringstream where;
            where << scene << " " << lang << " " << o.name() << " \"" << text.text << "\"";
            for (const auto& p : engine::lineBreakProblems(text.text, lines)) ADD_FAILURE() << where.str() << ": " << p;
            for (const auto& l : lines)
                if (faces.width(l, px, japanese) > box.w + 1) ADD_FAILURE() << where.str() << ": \"" << l << "\" is wider than the box";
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
