#pragma once
// The soft-lock check: from saved games along the finale, every state a player
// can reach by pressing what is in reach must still lead to the thank-you
// message. A state is the progress flags, the items held and which side of the
// one-way deep forest the player is on; within a state the player may open
// whatever opens (drawers, doors, the crack), which only ever reveals more.
// A control is in reach when its view can be walked to from where the player
// stands and everything around it is shown; every press is tried with no item
// and with each item held selected. Dial locks are set to their answer, the
// placement puzzles completed and the game restarted as moves of their own.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/escape/dial_locks.hpp"
#include "game/escape/items.hpp"
#include "game/escape/navigation.hpp"
#include "game/pieces/crayons.hpp"
#include "game/progress/flags.hpp"
#include "game_world.hpp"

namespace soft_lock {

namespace fs = std::filesystem;
using engine::SceneObject;

// Saves are written durably at every flag; a memory-backed folder keeps the search quick.
struct FastTemp {
    FastTemp() {
        if (fs::is_directory("/dev/shm")) {
            const char* old = std::getenv("TMPDIR");
            saved = old ? old : "";
            had = old != nullptr;
            setenv("TMPDIR", "/dev/shm", 1);
        }
    }
    void restore() const {
        if (had)
            setenv("TMPDIR", saved.c_str(), 1);
        else
            unsetenv("TMPDIR");
    }
    std::string saved;
    bool had = false;
};

const std::set<std::string> kForest = {"Roomdforst", "Roomdforst2", "Roomdinner", "Roomdinnerup", "Roomlastart"};

inline bool endsWith(const std::string& s, std::string_view end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

struct SoftLockSearch : FastTemp, GameWorld {
    static constexpr size_t kNoView = static_cast<size_t>(-1);
    struct Action {
        std::string label;
        std::function<void()> run;
        size_t view = kNoView;  // where the player stands to press it, so what it plays there runs
    };
    struct State {
        std::vector<bool> actives;
        std::set<std::string> flags;
    };
    struct Node {
        State rep;
        std::string parent;  // key of the state it was first reached from
        std::string how;     // what was pressed there
        std::set<std::string> next;
        bool goal = false;
        bool expanded = false;
    };

    std::vector<SceneObject*> all;
    std::map<const SceneObject*, size_t> index;
    std::map<std::string, size_t, std::less<>> byName;  // the first of each name, as the handlers find them
    std::vector<std::string> flagNames;
    static constexpr size_t kNoPanel = static_cast<size_t>(-1);
    static constexpr size_t kAlwaysOpen = static_cast<size_t>(-2);
    std::vector<long> parent;
    std::vector<bool> isView;
    std::vector<size_t> opener;  // for a panel: the object that opens it
    std::vector<std::pair<size_t, std::vector<size_t>>> ways;  // controls that move between views, and where to
    struct Control {
        size_t object;
        std::string handler;
        std::function<void()> call;
    };
    std::vector<Control> controls;
    std::vector<size_t> spots;  // the places a pick-up is taken from

    size_t openerOf(const std::string& panel) {
        for (const auto& it : game::items())
            if (it.closeup == panel) return named(it.icon);
        for (const auto& l : game::dialLocks())
            if (l.panel == panel) return named(l.lockObject);
        if (panel == "pinboxBig") return named("pinbox");
        if (panel == "elelockBig") return named("elelock");
        return kAlwaysOpen;
    }
    std::map<std::string, Node> nodes;
    std::set<std::string> rootFlags;
    /// Whether each state is searched after the game is closed and started again (the harness's search;
    /// without it a search is several times quicker, as the unit tests want).
    bool asContinued = true;

    SoftLockSearch() { restore(); }

    void load(const fs::path& saveFixture) {
        w.removeSave();
        if (!saveFixture.empty()) {
            fs::create_directories(w.save);
            fs::copy_file(saveFixture, w.save / "SaveFile");
        }
        launch();
    }

    /// Closes the game as a player does (its closing save) and continues it: what the game keeps only in
    /// memory starts afresh, as it does for a player who comes back later.
    void relaunch() {
        w.engine().shutdown();
        launch();
    }

    void launch() {
        start();
        all = w.scene().allObjects();
        index.clear();
        byName.clear();
        for (size_t i = 0; i < all.size(); ++i) {
            index[all[i]] = i;
            byName.emplace(all[i]->name(), i);
        }
        parent.assign(all.size(), -1);
        isView.assign(all.size(), false);
        opener.assign(all.size(), kNoPanel);
        for (size_t i = 0; i < all.size(); ++i)
            if (auto it = index.find(all[i]->parent()); it != index.end()) parent[i] = static_cast<long>(it->second);
        for (const auto& r : game::navigationRoutes())
            for (auto v : r.shows) isView[named(v)] = true;
        for (size_t i = 0; i < all.size(); ++i) {
            const std::string pn = parent[i] >= 0 ? all[static_cast<size_t>(parent[i])]->name() : "";
            if (pn == "Closeups" || pn == "LockPanels") opener[i] = openerOf(all[i]->name());
        }
        ways.clear();
        controls.clear();
        spots.clear();
        for (size_t i = 0; i < all.size(); ++i) {
            if (!all[i]->button) continue;
            if (all[i]->name().rfind("get", 0) == 0) spots.push_back(i);
            for (const auto& l : all[i]->button->onClick) {
                const std::string prefix = "Closet1Manager.";
                if (l.binding.rfind(prefix, 0) != 0) continue;
                const std::string h = l.binding.substr(prefix.size(), l.binding.find('@') - prefix.size());
                for (const auto& r : game::navigationRoutes())
                    if (r.handler == h) {
                        std::vector<size_t> shows;
                        for (auto v : r.shows) shows.push_back(named(v));
                        ways.emplace_back(i, shows);
                    }
                if (!skipped(h)) controls.push_back({i, h, l.call});
            }
        }
        flagNames.clear();
        for (auto f : game::flags::kStartupLog) flagNames.emplace_back(f);
        for (auto f : game::flags::kNotLogged) flagNames.emplace_back(f);
    }

    State capture() {
        State s;
        s.actives.reserve(all.size());
        for (auto* o : all) s.actives.push_back(o->activeSelf());
        for (const auto& f : flagNames)
            if (w.engine().store().hasKey(f)) s.flags.insert(f);
        return s;
    }
    void put(const State& s) {
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i]->activeSelf() != s.actives[i]) all[i]->setActive(s.actives[i]);
        auto& store = w.engine().store();
        bool extra = false;
        for (const auto& f : flagNames) extra = extra || (store.hasKey(f) && !s.flags.count(f));
        if (extra) store.deleteSaveFile();
        std::vector<std::string> missing;
        for (const auto& f : s.flags)
            if (!store.hasKey(f)) missing.push_back(f);
        if (!missing.empty()) store.setFlags(missing);
    }
    bool on(const State& s, std::string_view name) { return s.actives[named(name)]; }
    size_t named(std::string_view name) {
        const auto it = byName.find(name);
        if (it == byName.end()) throw std::runtime_error("no object " + std::string(name));
        return it->second;
    }
    bool confined(const State& s) {
        for (const auto& v : kForest)
            if (on(s, v)) return true;
        return false;
    }
    std::vector<std::string> held(const State& s) {
        std::vector<std::string> out;
        for (const auto& it : game::items())
            if (on(s, it.icon)) out.emplace_back(it.icon);
        return out;
    }
    /// The picture that shows a target of the colouring in its right colour: kept in the save, so it is
    /// progress a player keeps across a restart.
    std::string rightlyColoured(const game::TargetRow& t) { return std::string(t.stem) + std::string(game::crayonOf(t.right).stem); }
    std::string key(const State& s) {
        std::string k = confined(s) ? "F" : "C";
        for (const auto& f : flagNames) k += s.flags.count(f) ? '1' : '0';
        for (const auto& it : game::items()) k += on(s, it.icon) ? '1' : '0';
        // Progress kept without a flag: a coin in the powered claw machine, ready to play, and what lies
        // shown to be picked up (the prize in the chute is not the coin back in the return cup).
        k += on(s, "playbtn") ? '1' : '0';
        for (size_t spot : spots) k += s.actives[spot] ? '1' : '0';
        if (!s.flags.count(std::string(game::flags::Gotsetallcrayons)))
            for (const auto& t : game::kTargets) k += on(s, rightlyColoured(t)) ? '1' : '0';
        return k;
    }

    // Whether a control can be reached: its view by the way between the views from where the player
    // stands (the deep forest has no way back), a panel through what opens it, every other part shown.
    using Views = std::vector<bool>;  // by object index
    bool visible(size_t i, const State& s, const Views& views) {
        for (long a = static_cast<long>(i); a >= 0; a = parent[static_cast<size_t>(a)]) {
            const auto at = static_cast<size_t>(a);
            if (isView[at]) return views[at];
            if (opener[at] != kNoPanel) {
                if (opener[at] != kAlwaysOpen && !visible(opener[at], s, views)) return false;
                continue;
            }
            if (!s.actives[at]) return false;
        }
        return true;
    }
    Views reachableViews(const State& s) {
        Views views(all.size(), false);
        for (size_t i = 0; i < all.size(); ++i)
            if (isView[i] && s.actives[i] && (i != named("Roomlast") || s.actives[named("Roomlastkey")])) views[i] = true;
        for (bool grew = true; grew;) {
            grew = false;
            for (const auto& [o, shows] : ways)
                if (visible(o, s, views))
                    for (size_t v : shows)
                        if (!views[v]) views[v] = grew = true;
        }
        return views;
    }

    /// Whether a control shows itself as a way out: its own picture (a way back, an arrow, a door), or a
    /// shown badge other than the magnifier, which promises a closer look and not a way home.
    bool drawnWayOut(size_t i, const State& s) {
        if (all[i]->image && !all[i]->image->picture.empty()) return true;
        for (const auto& c : all[i]->children())
            if (s.actives[index.at(c.get())] && c->image && !c->image->picture.empty() && !endsWith(c->image->picture, "/zoom.svg"))
                return true;
        return false;
    }

    /// The views the player can stand in from which no drawn way out leads to a closet wall
    /// (the deep forest is one way by design: it is left through the menu).
    std::vector<std::string> strandedViews(const State& s) {
        static const std::vector<std::string_view> walls = {"Room1", "Room2", "Room3", "Room4"};
        std::vector<std::string> out;
        const Views standing = reachableViews(s);
        for (size_t v = 0; v < all.size(); ++v) {
            if (!isView[v] || !standing[v] || kForest.count(all[v]->name())) continue;
            Views views(all.size(), false);
            views[v] = true;
            for (bool grew = true; grew;) {
                grew = false;
                for (const auto& [o, shows] : ways)
                    if (visible(o, s, views) && drawnWayOut(o, s))
                        for (size_t to : shows)
                            if (!views[to]) views[to] = grew = true;
            }
            if (std::none_of(walls.begin(), walls.end(), [&](auto w) { return views[named(w)]; })) out.push_back(all[v]->name());
        }
        return out;
    }

    // Presses that only move between views, turn dials, close what was opened or belong to the hint panel are left
    // out; the locks and the hands-on puzzles are solved by the macros below.
    bool skipped(const std::string& h) {
        static const std::set<std::string> kept = {"Pushforestcase", "Pushtopalms"};
        static const std::set<std::string> closes = {"Pushclosedr1", "Pushclosedr2", "Pushclosedr3", "Pushclosevdra1",
                                                     "Pushclosevdra2", "Pushcabidoor2", "Pushsockdoor2",
                                                     "Pushwcabi2", "Pushmatch2", "Pushmex2", "Pushcardi2", "Pushwin2",
                                                     "Pushsockup", "Pushear", "Pushtail", "Pushpaw"};
        if (kept.count(h)) return false;
        for (const auto& r : game::navigationRoutes())
            if (r.handler == h) return true;
        if (closes.count(h) || endsWith(h, "close") || h.rfind("Pushto", 0) == 0 || h.rfind("PushCv", 0) == 0) return true;
        const auto digitsAfter = [&h](std::string_view prefix) {
            return h.rfind(std::string(prefix), 0) == 0 && h.size() > prefix.size() &&
                   std::all_of(h.begin() + static_cast<long>(prefix.size()), h.end(), [](char c) { return c >= '0' && c <= '9'; });
        };
        for (const auto& l : game::dialLocks())
            if (h == l.openHandler || digitsAfter(l.dialPrefix)) return true;
        for (const char* ring : {"Pushcac", "Pushf", "Pushh", "Pushcloud"})
            if (digitsAfter(ring)) return true;
        return h == "PushhintBtn" || h == "PushsetBtn" || h == "Pushhowto" || h.rfind("Audio", 0) == 0 || h.rfind("PushBGM", 0) == 0;
    }

    std::vector<Action> actions(const State& s) {
        std::vector<Action> out;
        const auto items = held(s);
        const auto views = reachableViews(s);
        for (const auto& c : controls) {
            if (!visible(c.object, s, views)) continue;
            const size_t view = viewOf(c.object);
            out.push_back({c.handler, c.call, view});
            for (const auto& icon : items)
                out.push_back({c.handler + " with " + icon,
                               [this, icon, call = c.call] {
                                   manager().selectItem(game::item(icon));
                                   call();
                               },
                               view});
        }
        for (const auto& l : game::dialLocks()) {
            if (s.flags.count(std::string(l.flag)) || !visible(named(l.lockObject), s, views)) continue;
            out.push_back({"the " + std::string(l.id) + " lock's answer", [this, &l] {
                               auto& pos = manager().lockState(l.id).positions;
                               for (int d = 0; d < l.dials(); ++d) pos[static_cast<size_t>(d)] = l.combination[static_cast<size_t>(d)];
                               const int last = l.dials() - 1;
                               pos[static_cast<size_t>(last)] = (l.combination[static_cast<size_t>(last)] + l.pictures - 1) % l.pictures;
                               call(std::string(l.dialPrefix) + std::to_string(l.dials()));
                           },
                           viewOf(named(l.lockObject))});
        }
        if (visible(named("perfs"), s, views))
            out.push_back({"the bottles in place", [this] { call("Perfallset"); }, viewOf(named("perfs"))});
        const auto has = [&s](std::string_view f) { return s.flags.count(std::string(f)) > 0; };
        if (views[named("Roomcatup")] && !has(game::flags::Gotcat))
            out.push_back({"the cat's six touches",
                           [this] {
                               call("Pushtocatup");
                               for (const char* part : {"Pushear", "Pushtail", "Pushear", "Pushpaw", "Pushtail", "Pushpaw"}) call(part);
                           },
                           named("Roomcatup")});
        if (views[named("Roomdesert")] && !has(game::flags::Gotcamera))
            out.push_back({"the rings as the photo shows them",
                           [this] {
                               call("Pushtodesert");
                               for (const char* ring : {"Pushcac1", "Pushcac2", "Pushf2", "Pushf3", "Pushf4", "Pushh3", "Pushh4",
                                                        "Pushh1", "Pushcloud1"})
                                   call(ring);
                           },
                           named("Roomdesert")});
        if (visible(named("crayonred"), s, views) && !has(game::flags::Gotsetallcrayons)) {
            // One picture at a time (a player may stop between any two), or all that are left as a player
            // finishes it: the last drop (on the box when every picture is right) completes the colouring.
            std::vector<const game::TargetRow*> left;
            for (const auto& t : game::kTargets)
                if (!on(s, rightlyColoured(t))) left.push_back(&t);
            for (const auto* t : left)
                out.push_back({"the " + std::string(t->handlerWord) + " coloured right", [this, t] { colourRight(*t); }, named("Roomcrayon")});
            out.push_back({"the colouring finished",
                           [this, left] {
                               for (const auto* t : left) colourRight(*t);
                               if (left.empty()) drop("crayonred", "crayonbox");
                           },
                           named("Roomcrayon")});
        }
        if (visible(named("el1"), s, views))
            out.push_back({"the switches in place", [this] { call("Eleallset"); }, viewOf(named("el1"))});
        out.push_back({"a restart", [this] { manager().start(); }});
        return out;
    }

    /// A crayon picked up, carried over an object and let go there, as a player's drag does (called
    /// on the crayon itself: whatever the search left open over the table does not stand in the way).
    void drop(const std::string& crayon, const std::string& onto) {
        engine::SceneObject& c = w.obj(crayon);
        for (const auto& b : c.behaviours()) b->onPointerDown();
        c.setWorldPosition(w.obj(onto).worldPosition());
        for (const auto& b : c.behaviours()) b->onPointerUp();
    }
    void colourRight(const game::TargetRow& t) {
        drop("crayon" + std::string(game::crayonOf(t.right).stem), std::string(t.stem) + "area");
    }

    /// The view a control lies in, if any (a close-up or a lock panel lies in none).
    size_t viewOf(size_t i) {
        for (long a = static_cast<long>(i); a >= 0; a = parent[static_cast<size_t>(a)])
            if (isView[static_cast<size_t>(a)]) return static_cast<size_t>(a);
        return kNoView;
    }

    State apply(const State& from, const Action& a) {
        put(from);
        // The player walks to the control's view first: clips run only where they are seen.
        const bool walked = a.view != kNoView && !all[a.view]->activeSelf();
        if (walked) all[a.view]->setActive(true);
        a.run();
        // Long frames, so every clip and timed sequence ends, each wait of a sequence in a frame of its own.
        for (int i = 0; i < 4; ++i) w.engine().frame({}, 2.0F, 0);
        // Walking there is no move of its own: the views stand as before unless the press itself went elsewhere.
        if (walked && all[a.view]->activeSelf()) all[a.view]->setActive(false);
        return capture();
    }

    /// Visits every state reachable from the loaded game, up to `limit` states.
    void explore(size_t limit) {
        nodes.clear();
        search(limit, static_cast<size_t>(-1));
    }

    /// Adds what the loaded game reaches to the states searched before (from other saves), searching at
    /// most `budget` states not searched yet; returns how many it searched.
    size_t exploreMore(size_t budget) { return search(static_cast<size_t>(-1), budget); }

    size_t search(size_t limit, size_t budget) {
        State first = capture();
        rootFlags = first.flags;
        std::deque<std::string> queue;
        std::set<std::string> queued;
        const std::string k0 = key(first);
        if (!nodes.count(k0)) nodes[k0] = {first, "", "", {}, false, false};
        queue.push_back(k0);
        queued.insert(k0);
        size_t searched = 0;
        while (!queue.empty() && nodes.size() < limit && searched < budget) {
            const std::string k = queue.front();
            queue.pop_front();
            if (!nodes[k].expanded) {
                expand(k);
                ++searched;
            }
            for (const auto& nk : nodes[k].next)
                if (queued.insert(nk).second) queue.push_back(nk);
        }
        return searched;
    }

    void expand(const std::string& k) {
        State rep = nodes[k].rep;
        // Every state is searched as a player finds it on coming back to the game.
        if (asContinued) {
            put(rep);
            relaunch();
            if (const State continued = capture(); key(continued) == k) rep = continued;
        }
        // Open what opens: keep each change that leaves the state as it is, until none is left. A press
        // that leads to another state is followed once, from where it was first found.
        std::set<std::vector<bool>> seen = {rep.actives};
        std::vector<std::pair<std::string, State>> results;
        std::set<std::string> onwards;  // presses already known to lead elsewhere
        for (int round = 0; round < 6; ++round) {
            bool changed = false;
            for (const auto& a : actions(rep)) {
                if (onwards.count(a.label)) continue;
                State next = apply(rep, a);
                if (key(next) == k) {
                    if (seen.insert(next.actives).second) {
                        rep = next;
                        changed = true;
                    }
                } else {
                    onwards.insert(a.label);
                    results.emplace_back(a.label, std::move(next));
                }
            }
            if (!changed) break;
        }
        nodes[k].rep = rep;
        nodes[k].goal = on(rep, "thankyoumes");
        nodes[k].expanded = true;
        for (auto& [label, next] : results) {
            const std::string nk = key(next);
            nodes[k].next.insert(nk);
            if (!nodes.count(nk)) nodes[nk] = {std::move(next), k, label, {}, false, false};
        }
    }

    /// A state as the flags it adds to where the search began, the items held and the side of the forest.
    std::string describe(const std::string& k) {
        std::string out;
        for (const auto& [key, n] : nodes)
            if (key == k) {
                out = confined(n.rep) ? "in the deep forest; flags" : "in the closet's worlds; flags";
                for (const auto& f : n.rep.flags)
                    if (!rootFlags.count(f)) out += " +" + f;
                out += "; holding";
                for (const auto& i : held(n.rep)) out += " " + i;
            }
        return out;
    }

    std::string way(const std::string& k) {
        std::vector<std::string> steps;
        for (std::string at = k; !nodes[at].parent.empty(); at = nodes[at].parent) steps.push_back(nodes[at].how);
        std::reverse(steps.begin(), steps.end());
        std::string out;
        for (const auto& s : steps) out += "\n  " + s;
        return out;
    }

    /// The searched states from which no thank-you message can be reached (a state not searched yet may
    /// lead anywhere: it counts as one that can).
    std::vector<std::string> stuck() {
        std::map<std::string, std::vector<const std::string*>> from;  // each state's predecessors
        std::deque<const std::string*> queue;
        std::set<std::string> good;
        for (const auto& [k, n] : nodes) {
            for (const auto& x : n.next) from[x].push_back(&k);
            if ((n.goal || !n.expanded) && good.insert(k).second) queue.push_back(&k);
        }
        while (!queue.empty()) {
            const std::string& k = *queue.front();
            queue.pop_front();
            for (const std::string* p : from[k])
                if (good.insert(*p).second) queue.push_back(p);
        }
        std::vector<std::string> out;
        for (const auto& [k, n] : nodes)
            if (!good.count(k)) out.push_back(k);
        return out;
    }
};

}  // namespace soft_lock
