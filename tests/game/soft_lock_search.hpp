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
    struct Action {
        std::string label;
        std::function<void()> run;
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

    SoftLockSearch() { restore(); }

    void load(const fs::path& saveFixture) {
        fs::remove_all(w.save);
        if (!saveFixture.empty()) {
            fs::create_directories(w.save);
            fs::copy_file(saveFixture, w.save / "SaveFile");
        }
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
        for (size_t i = 0; i < all.size(); ++i) {
            if (!all[i]->button) continue;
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
    std::string key(const State& s) {
        std::string k = confined(s) ? "F" : "C";
        for (const auto& f : flagNames) k += s.flags.count(f) ? '1' : '0';
        for (const auto& it : game::items()) k += on(s, it.icon) ? '1' : '0';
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
                                                     "Pushclosevdra2", "Pushclosesuit", "Pushcabidoor2", "Pushsockdoor2",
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
            out.push_back({c.handler, c.call});
            for (const auto& icon : items)
                out.push_back({c.handler + " with " + icon, [this, icon, call = c.call] {
                                   manager().selectItem(game::item(icon));
                                   call();
                               }});
        }
        for (const auto& l : game::dialLocks()) {
            if (s.flags.count(std::string(l.flag)) || !visible(named(l.lockObject), s, views)) continue;
            out.push_back({"the " + std::string(l.id) + " lock's answer", [this, &l] {
                               auto& pos = manager().lockState(l.id).positions;
                               for (int d = 0; d < l.dials(); ++d) pos[static_cast<size_t>(d)] = l.combination[static_cast<size_t>(d)];
                               const int last = l.dials() - 1;
                               pos[static_cast<size_t>(last)] = (l.combination[static_cast<size_t>(last)] + l.pictures - 1) % l.pictures;
                               call(std::string(l.dialPrefix) + std::to_string(l.dials()));
                           }});
        }
        if (visible(named("perfs"), s, views)) out.push_back({"the bottles in place", [this] { call("Perfallset"); }});
        if (visible(named("el1"), s, views)) out.push_back({"the switches in place", [this] { call("Eleallset"); }});
        out.push_back({"a restart", [this] { manager().start(); }});
        return out;
    }

    State apply(const State& from, const Action& a) {
        put(from);
        a.run();
        w.engine().frame({}, 8.0F, 0);  // one long frame: every clip and timed sequence ends
        return capture();
    }

    /// Visits every state reachable from the loaded game, up to `limit` states.
    void explore(size_t limit) {
        nodes.clear();
        State first = capture();
        rootFlags = first.flags;
        std::deque<std::string> queue;
        const std::string k0 = key(first);
        nodes[k0] = {first, "", "", {}, false, false};
        queue.push_back(k0);
        while (!queue.empty() && nodes.size() < limit) {
            const std::string k = queue.front();
            queue.pop_front();
            State rep = nodes[k].rep;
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
                if (!nodes.count(nk)) {
                    nodes[nk] = {std::move(next), k, label, {}, false, false};
                    queue.push_back(nk);
                }
            }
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

    /// The states from which no thank-you message can be reached.
    std::vector<std::string> stuck() {
        std::set<std::string> good;
        for (const auto& [k, n] : nodes)
            if (n.goal) good.insert(k);
        for (bool grew = true; grew;) {
            grew = false;
            for (const auto& [k, n] : nodes)
                if (!good.count(k) && std::any_of(n.next.begin(), n.next.end(), [&](const std::string& x) { return good.count(x) > 0; })) {
                    good.insert(k);
                    grew = true;
                }
        }
        std::vector<std::string> out;
        for (const auto& [k, n] : nodes)
            if (!good.count(k)) out.push_back(k);
        return out;
    }
};

}  // namespace soft_lock
