// The runner's `monkey SEED N`: random taps and drags on points where
// something takes the press, with a restart or a kill now and then. It stops
// at the first ERROR log line or flag that goes back; a crash stops the
// process. The same SEED gives the same actions on the same build and data.
#include <algorithm>
#include <iostream>
#include <random>
#include <set>
#include <sstream>

#include "engine/app/engine.hpp"
#include "engine/input/pointer_router.hpp"
#include "engine/scenario/scenario.hpp"
#include "engine/scene/scene.hpp"
#include "engine/store/progress_store.hpp"

namespace engine {

namespace {

// Out of a thousand actions: how many restart, how many kill.
constexpr std::uint64_t kRestartsPerMille = 3;
constexpr std::uint64_t kKillsPerMille = 3;
constexpr int kPointTries = 16;
constexpr int kDragSteps = 8;

// The store writes every key it holds before a set returns, or logs an
// ERROR; so its keys are the file's, and after a relaunch they are what it read.
std::set<std::string> flagsOf(Engine& e) {
    const auto keys = e.store().keys();
    return {keys.begin(), keys.end()};
}

std::string at(Vec2 p) {
    std::ostringstream s;
    s << static_cast<int>(p.x) << "," << static_cast<int>(p.y);
    return s.str();
}

}  // namespace

void ScenarioRunner::monkey(std::uint64_t seed, long actions) {
    engine();  // the app must be running
    std::mt19937_64 rng(seed);
    auto below = [&](std::uint64_t n) { return n == 0 ? 0 : rng() % n; };
    auto unit = [&] { return static_cast<float>(rng() >> 11) / static_cast<float>(1ULL << 53); };

    long taps = 0;
    long drags = 0;
    long restarts = 0;
    long kills = 0;
    long idle = 0;
    std::set<std::string> flags = flagsOf(engine());
    const size_t flagsAtStart = flags.size();
    size_t mostFlags = flags.size();  // a New game starts over: the end alone says little of how far it got
    const long errorsAtStart = errors_;

    for (long i = 1; i <= actions; ++i) {
        std::string what;
        const unsigned deletions = engine().store().deletions();
        bool relaunched = false;
        const std::uint64_t roll = below(1000);
        if (roll < kRestartsPerMille) {
            launcher_.close();
            launch(lastScene_);
            what = "restart";
            relaunched = true;
            ++restarts;
        } else if (roll < kRestartsPerMille + kKillsPerMille) {
            launcher_.kill();
            launch(lastScene_);
            what = "kill";
            relaunched = true;
            ++kills;
        } else {
            Scene& scene = *engine().scene();
            std::vector<SceneObject*> takers;
            for (SceneObject* o : scene.allObjects())
                if (o->activeInHierarchy() && o->takesPointer()) takers.push_back(o);
            SceneObject* hit = nullptr;
            Vec2 point;
            for (int t = 0; t < kPointTries && !takers.empty() && !hit; ++t) {
                const Rect r = takers[below(takers.size())]->canvasRect();
                point = {r.x + r.w * unit(), r.y + r.h * unit()};
                hit = PointerRouter::hitTest(scene, point);
            }
            const ViewTransform& v = engine().view();
            if (!hit) {
                what = "wait (nothing takes a press)";
                ++idle;
            } else if (below(5) == 0) {
                const Vec2 to{kCanvasWidth * unit(), kCanvasHeight * unit()};
                what = "drag from " + hit->name() + " at " + at(point) + " to " + at(to);
                const Vec2 from = v.canvasToScreen(point);
                step({{InputEvent::Kind::PointerDown, from, 0}, {InputEvent::Kind::FingerDown, from, 1}});
                for (int s = 1; s <= kDragSteps && launcher_.running(); ++s) {
                    const float f = static_cast<float>(s) / kDragSteps;
                    const Vec2 p = v.canvasToScreen({point.x + (to.x - point.x) * f, point.y + (to.y - point.y) * f});
                    step({{InputEvent::Kind::PointerMove, p, 0}, {InputEvent::Kind::FingerMove, p, 1}});
                }
                const Vec2 end = v.canvasToScreen(to);
                step({{InputEvent::Kind::PointerUp, end, 0}, {InputEvent::Kind::FingerUp, end, 1}});
                ++drags;
            } else {
                what = "tap on " + hit->name() + " at " + at(point);
                const Vec2 p = v.canvasToScreen(point);
                step({{InputEvent::Kind::PointerDown, p, 0}, {InputEvent::Kind::FingerDown, p, 1}});
                step({{InputEvent::Kind::PointerUp, p, 0}, {InputEvent::Kind::FingerUp, p, 1}});
                ++taps;
            }
            // Mostly quick play, sometimes long enough for timed sequences to run out.
            const std::uint64_t settle = below(30) == 0 ? 30 + below(300) : below(6);
            for (std::uint64_t f = 0; f < settle; ++f) step();
        }
        if (engine().quitRequested()) {
            launcher_.close();
            launch(lastScene_);
            relaunched = true;
        }

        auto failed = [&](const std::string& why) {
            return Failure{"monkey " + std::to_string(seed) + " " + std::to_string(actions) + ": action " + std::to_string(i) +
                           " (" + what + "): " + why};
        };
        engine().store().waitForWrites();  // what the action's writes logged belongs to it
        if (errors_ > errorsAtStart) throw failed("found ERROR log line \"" + lastError_ + "\"");
        std::set<std::string> now = flagsOf(engine());
        const bool newGame = !relaunched && engine().store().deletions() != deletions;
        if (!newGame) {
            for (const std::string& f : flags)
                if (!now.count(f)) throw failed("flag " + f + " went back (set before, gone after)");
        }
        flags = std::move(now);
        mostFlags = std::max(mostFlags, flags.size());
    }
    std::cout << "monkey " << seed << " " << actions << ": " << actions << " actions (" << taps << " taps, " << drags
              << " drags, " << restarts << " restarts, " << kills << " kills, " << idle << " idle), " << flags.size()
              << " flags at the end (" << flagsAtStart << " at the start, at most " << mostFlags << "), no ERROR, no flag went back"
              << std::endl;
}

}  // namespace engine
