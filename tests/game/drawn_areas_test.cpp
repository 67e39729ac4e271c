// A control takes a tap wherever its picture is drawn: a drawer drawn down to the floor of the
// dresser but pressed only along its top edge leaves the player tapping at nothing. Each view,
// close-up card and panel on its own, as the game starts and with each of its hidden controls
// shown in turn, as the chains show them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "engine/input/pointer_router.hpp"
#include "engine/render/picture_raster.hpp"
#include "engine/scene/scene_object.hpp"
#include "game_world.hpp"
#include "scene_groups.hpp"

namespace {

using engine::Rect;
using engine::SceneObject;
using engine::Vec2;

// Points this far apart over each picture: finer than any fingertip.
constexpr float kStep = 6;

// Controls over a thing the view's own picture draws, and where it draws it: they have no
// picture of their own to measure.
const std::map<std::string, Rect> kDrawnByTheView = {
    {"madrawer1", {212, 800, 656, 180}},
    {"madrawer2", {212, 1000, 656, 180}},
    {"madrawer3", {212, 1200, 656, 170}},
};
// Controls for a place on a picture of its own: the launcher takes the pin and the spikey.
const std::map<std::string, std::string> kDrawnWith = {{"setball", "launcher"}, {"setmetal", "launcher"}};

std::vector<SceneObject*> subtree(SceneObject& root) {
    std::vector<SceneObject*> out{&root};
    for (size_t i = 0; i < out.size(); ++i)
        for (const auto& c : out[i]->children()) out.push_back(c.get());
    return out;
}

bool isControl(const SceneObject& o) { return o.button || o.toggle || o.isPiece(); }

bool drawsPicture(const SceneObject& o) {
    return o.activeInHierarchy() && o.image && !o.image->picture.empty() && o.image->color.a > 0 && o.rotation == 0;
}

/// The opaque points of each picture as drawn on the canvas, made once per picture and size.
class Coverage {
public:
    /// Whether the picture of `o` covers canvas point `p` (a flat fill covers its whole rect).
    bool covers(const SceneObject& o, Vec2 p) {
        const Rect r = drawnRect(o);
        if (!r.contains(p)) return false;
        if (o.image->picture.empty()) return o.image->color.a > 0;
        const engine::Pixels& px = pixels(o.image->picture, r);
        const int x = std::clamp(static_cast<int>((p.x - r.x) / r.w * static_cast<float>(px.width)), 0, px.width - 1);
        const int y = std::clamp(static_cast<int>((p.y - r.y) / r.h * static_cast<float>(px.height)), 0, px.height - 1);
        return (px.argb[static_cast<size_t>(y * px.width + x)] >> 24) > 128;
    }

    /// Canvas points on a grid over the opaque part of the picture of `o`.
    std::vector<Vec2> opaquePoints(const SceneObject& o) {
        std::vector<Vec2> out;
        const Rect r = drawnRect(o);
        for (float y = r.y + kStep / 2; y < r.y + r.h; y += kStep)
            for (float x = r.x + kStep / 2; x < r.x + r.w; x += kStep)
                if (covers(o, {x, y})) out.push_back({x, y});
        return out;
    }

    static Rect drawnRect(const SceneObject& o) {
        Rect r = o.canvasRect();
        if (o.scale != 1) {
            const Vec2 c = r.centre();
            r = {c.x - r.w * o.scale / 2, c.y - r.h * o.scale / 2, r.w * o.scale, r.h * o.scale};
        }
        return r;
    }

private:
    const engine::Pixels& pixels(const std::string& picture, const Rect& r) {
        const auto key = std::make_tuple(picture, static_cast<int>(r.w), static_cast<int>(r.h));
        auto it = made_.find(key);
        if (it != made_.end()) return it->second;
        engine::Pixels px;
        std::string why;
        if (!engine::rasterisePicture(std::filesystem::path(WARDROBE_DATA_DIR) / picture, std::max(1, static_cast<int>(r.w)), px, why) ||
            px.width <= 0 || px.height <= 0)
            ADD_FAILURE() << picture << ": " << why;
        if (px.width <= 0 || px.height <= 0) px = {1, 1, {0}};
        return made_.emplace(key, std::move(px)).first->second;
    }

    std::map<std::tuple<std::string, int, int>, engine::Pixels> made_;
};

/// What is drawn for a control: its own picture and those it carries that are no control themselves.
std::vector<SceneObject*> drawnFor(SceneObject& control) {
    std::vector<SceneObject*> out;
    for (SceneObject* o : subtree(control)) {
        bool own = true;
        for (const SceneObject* p = o; p != &control; p = p->parent())
            if (isControl(*p)) own = false;
        if (own && drawsPicture(*o)) out.push_back(o);
    }
    return out;
}

struct Miss {
    int points = 0;
    Vec2 first;
    std::string reached;
};

/// Every point drawn for a shown control must reach it, unless something drawn over it there takes the tap first.
void checkState(engine::Scene& scene, const std::string& state, Coverage& cover, const std::vector<SceneObject*>& in,
                const std::set<const SceneObject*>& setAside) {
    const auto all = scene.allObjects();
    auto order = [&all](const SceneObject* o) { return std::find(all.begin(), all.end(), o) - all.begin(); };
    auto reaches = [](SceneObject* hit, const SceneObject& c) {
        for (; hit; hit = hit->parent())
            if (hit == &c) return true;
        return false;
    };
    for (SceneObject* c : in) {
        if (!isControl(*c) || !c->activeInHierarchy()) continue;
        std::vector<Vec2> points;
        auto pictures = drawnFor(*c);
        if (auto with = kDrawnWith.find(c->name()); with != kDrawnWith.end())
            if (SceneObject* o = scene.find(with->second); o && drawsPicture(*o)) pictures.push_back(o);
        for (SceneObject* pic : pictures)
            for (Vec2 p : cover.opaquePoints(*pic)) points.push_back(p);
        if (auto view = kDrawnByTheView.find(c->name()); view != kDrawnByTheView.end())
            for (float y = view->second.y + kStep / 2; y < view->second.y + view->second.h; y += kStep)
                for (float x = view->second.x + kStep / 2; x < view->second.x + view->second.w; x += kStep) points.push_back({x, y});
        Miss miss;
        for (Vec2 p : points) {
            SceneObject* hit = engine::PointerRouter::hitTest(scene, p);
            if (reaches(hit, *c) || setAside.count(hit)) continue;
            // Something drawn over it there, which the player sees take the tap instead.
            if (hit && order(hit) > order(c)) {
                bool drawnOver = false;
                for (auto it = all.begin() + order(c) + 1; it != all.end() && !drawnOver; ++it)
                    drawnOver = drawsPicture(**it) && !reaches(*it, *c) && cover.covers(**it, p);
                // ...or a picture on top whose own rect takes it: the margin round a lock or a ball.
                const bool onTop = hit->image && hit->image->color.a > 0 && Coverage::drawnRect(*hit).contains(p);
                if (drawnOver || onTop) continue;
            }
            if (miss.points++ == 0) {
                miss.first = p;
                miss.reached = hit ? hit->name() : "nothing";
            }
        }
        if (miss.points > 0) {
            const Rect r = c->canvasRect();
            ADD_FAILURE() << state << ": " << c->name() << " is drawn at " << miss.points << " points it does not take, e.g. "
                          << miss.first.x << "," << miss.first.y << ", where a tap reaches " << miss.reached
                          << " (it takes [" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << "])";
        }
    }
}

/// Shows `group` on its own (with its holder) and checks it as it starts and with each hidden control shown.
void checkGroup(engine::Scene& scene, SceneObject& group, Coverage& cover) {
    const auto in = subtree(group);
    std::vector<SceneObject*> states{nullptr};
    // A hotspot over a door or lid the view draws goes away as what lies behind it shows: the
    // chains hide it, so in a later state it is set aside.
    std::set<const SceneObject*> overDrawnThings;
    for (SceneObject* o : in) {
        if (isControl(*o) && !o->activeInHierarchy()) states.push_back(o);
        if (isControl(*o) && o->activeInHierarchy() && drawnFor(*o).empty() && !kDrawnByTheView.count(o->name()))
            overDrawnThings.insert(o);
    }
    for (SceneObject* later : states) {
        std::vector<SceneObject*> turnedOn;
        for (SceneObject* p = later; p && p != &group; p = p->parent())
            if (!p->activeSelf()) {
                p->setActive(true);
                turnedOn.push_back(p);
            }
        // Once shown, what it shows is checked; the rest is as the game starts, checked then.
        const auto shown = later ? subtree(*turnedOn.back()) : in;
        checkState(scene, group.name() + (later ? " with " + later->name() + " shown" : std::string()), cover, shown,
                   later ? overDrawnThings : std::set<const SceneObject*>{});
        for (SceneObject* p : turnedOn) p->setActive(false);
    }
}

TEST(DrawnAreas, EveryControlTakesATapWhereverItIsDrawn) {
    GameWorld g;
    g.start();
    engine::Scene& scene = g.w.scene();
    Coverage cover;
    forEachGroupAlone(scene, [&](SceneObject& group) { checkGroup(scene, group, cover); });
    for (const char* panel : {"hintPanel", "menuPanel", "howto"}) {
        SceneObject& p = *scene.find(panel);
        p.setActive(true);
        checkGroup(scene, p, cover);
        p.setActive(false);
    }
}

}  // namespace
