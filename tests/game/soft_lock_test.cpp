// The soft-lock check: from saved games along the finale, every state a player
// can reach by pressing what is in reach must still lead to the thank-you
// message. A state is the progress flags, the items held and which side of the
// one-way deep forest the player is on; within a state the player may open
// whatever opens (drawers, doors, the crack), which only ever reveals more.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/escape/dial_locks.hpp"
#include "game/escape/items.hpp"
#include "game/escape/navigation.hpp"
#include "game/progress/flags.hpp"
#include "game_world.hpp"

namespace {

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

bool endsWith(const std::string& s, std::string_view end) {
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
    std::vector<std::string> flagNames;
    std::set<std::string> viewNames;
    std::vector<std::pair<SceneObject*, const game::NavRoute*>> ways;  // controls that move between views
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
        for (size_t i = 0; i < all.size(); ++i) index[all[i]] = i;
        viewNames.clear();
        ways.clear();
        for (const auto& r : game::navigationRoutes())
            for (auto v : r.shows) viewNames.emplace(v);
        for (SceneObject* o : all) {
            if (!o->button) continue;
            for (const auto& l : o->button->onClick)
                for (const auto& r : game::navigationRoutes())
                    if (l.binding == "Closet1Manager." + std::string(r.handler)) ways.emplace_back(o, &r);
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
        for (const auto& f : s.flags)
            if (!store.hasKey(f)) store.setFlag(f);
    }
    bool on(const State& s, const char* name) { return s.actives[index.at(&w.obj(name))]; }
    bool confined(const State& s) {
        for (const auto& v : kForest)
            if (on(s, v.c_str())) return true;
        return false;
    }
    std::vector<std::string> held(const State& s) {
        std::vector<std::string> out;
        for (const auto& it : game::items())
            if (on(s, std::string(it.icon).c_str())) out.emplace_back(it.icon);
        return out;
    }
    std::string key(const State& s) {
        std::string k = confined(s) ? "forest|" : "closet|";
        for (const auto& f : s.flags) k += f + ",";
        k += "|";
        for (const auto& i : held(s)) k += i + ",";
        return k;
    }

    // Whether a control can be reached: its view by the way between the views from where the player
    // stands (the deep forest has no way back), a panel through what opens it, every other part shown.
    bool visible(SceneObject* o, const State& s, const std::set<std::string>& views) {
        for (SceneObject* a = o; a; a = a->parent()) {
            const std::string& n = a->name();
            if (viewNames.count(n)) return views.count(n) > 0;
            SceneObject* p = a->parent();
            const std::string pn = p ? p->name() : "";
            if (pn == "Closeups" || pn == "LockPanels") {
                if (!panelReachable(n, s)) return false;
                continue;
            }
            const auto it = index.find(a);
            if (it == index.end()) break;  // the scene's root
            if (!s.actives[it->second]) return false;
        }
        return true;
    }
    std::set<std::string> reachableViews(const State& s) {
        std::set<std::string> views;
        for (const auto& v : viewNames)
            if (on(s, v.c_str()) && (v != "Roomlast" || on(s, "Roomlastkey"))) views.insert(v);
        for (bool grew = true; grew;) {
            grew = false;
            for (const auto& [o, route] : ways)
                if (visible(o, s, views))
                    for (auto v : route->shows) grew = views.insert(std::string(v)).second || grew;
        }
        return views;
    }
    bool reachable(SceneObject* o, const State& s) { return visible(o, s, reachableViews(s)); }
    bool panelReachable(const std::string& panel, const State& s) {
        for (const auto& it : game::items())
            if (it.closeup == panel) return on(s, std::string(it.icon).c_str());
        for (const auto& l : game::dialLocks())
            if (l.panel == panel) return reachable(&w.obj(std::string(l.lockObject)), s);
        if (panel == "pinboxBig") return reachable(&w.obj("pinbox"), s);
        if (panel == "elelockBig") return reachable(&w.obj("elelock"), s);
        return true;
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
        for (SceneObject* o : all) {
            if (!o->button || !visible(o, s, views)) continue;
            for (const auto& l : o->button->onClick) {
                const std::string prefix = "Closet1Manager.";
                if (l.binding.rfind(prefix, 0) != 0) continue;
                std::string h = l.binding.substr(prefix.size());
                h = h.substr(0, h.find('@'));
                if (skipped(h)) continue;
                out.push_back({h, l.call});
                for (const auto& icon : items)
                    out.push_back({h + " with " + icon, [this, icon, call = l.call] {
                                       manager().selectItem(game::item(icon));
                                       call();
                                   }});
            }
        }
        for (const auto& l : game::dialLocks()) {
            if (s.flags.count(std::string(l.flag)) || !visible(&w.obj(std::string(l.lockObject)), s, views)) continue;
            out.push_back({"the " + std::string(l.id) + " lock's answer", [this, &l] {
                               auto& pos = manager().lockState(l.id).positions;
                               for (int d = 0; d < l.dials; ++d) pos[static_cast<size_t>(d)] = l.combination[static_cast<size_t>(d)];
                               const int last = l.dials - 1;
                               pos[static_cast<size_t>(last)] = (l.combination[static_cast<size_t>(last)] + l.pictures - 1) % l.pictures;
                               call(std::string(l.dialPrefix) + std::to_string(l.dials));
                           }});
        }
        if (visible(&w.obj("perfs"), s, views)) out.push_back({"the bottles in place", [this] { call("Perfallset"); }});
        if (visible(&w.obj("el1"), s, views)) out.push_back({"the switches in place", [this] { call("Eleallset"); }});
        out.push_back({"a restart", [this] { manager().start(); }});
        return out;
    }

    State apply(const State& from, const Action& a) {
        put(from);
        a.run();
        for (int i = 0; i < 2; ++i) w.engine().frame({}, 8.0F, 0);  // every clip and timed sequence ends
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
            // Open what opens: keep each change that leaves the state as it is.
            std::set<std::vector<bool>> seen = {rep.actives};
            for (int round = 0; round < 4; ++round) {
                bool changed = false;
                for (const auto& a : actions(rep)) {
                    State next = apply(rep, a);
                    if (key(next) == k && seen.insert(next.actives).second) {
                        rep = next;
                        changed = true;
                    }
                }
                if (!changed) break;
            }
            nodes[k].rep = rep;
            nodes[k].goal = on(rep, "thankyoumes");
            nodes[k].expanded = true;
            for (const auto& a : actions(rep)) {
                State next = apply(rep, a);
                const std::string nk = key(next);
                if (nk == k) continue;
                nodes[k].next.insert(nk);
                if (!nodes.count(nk)) {
                    nodes[nk] = {next, k, a.label, {}, false, false};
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

struct SoftLockTest : ::testing::Test, SoftLockSearch {};

const fs::path kSaves = fs::path(WARDROBE_TESTS_DIR) / "game" / "saves";

}  // namespace

TEST_F(SoftLockTest, EveryStateOfTheFinaleStillLeadsToTheThankYou) {
    for (const char* save : {"after_colouring.json", "after_last_door.json", "after_coin3.json"}) {
        SCOPED_TRACE(save);
        load(kSaves / save);
        explore(5000);
        ASSERT_LT(nodes.size(), 5000U) << "the search did not finish";
        std::printf("%s: %zu states\n", save, nodes.size());
        const auto bad = stuck();
        EXPECT_TRUE(std::any_of(nodes.begin(), nodes.end(), [](const auto& n) { return n.second.goal; }));
        // The first few are enough to see the fault.
        for (size_t i = 0; i < bad.size() && i < 3; ++i)
            ADD_FAILURE() << "no way to the thank-you " << describe(bad[i]) << " (" << bad.size() << " such states), reached by:" << way(bad[i]);
    }
}

TEST_F(SoftLockTest, AFreshGameNeverRunsOutOfMoves) {
    load({});
    explore(100);
    for (const auto& [k, n] : nodes)
        if (n.expanded && n.next.empty() && !n.goal) ADD_FAILURE() << "nothing more to do in " << k << way(k);
}
