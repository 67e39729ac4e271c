// CPU time of the frames the game draws, at the full 1080 x 1920 canvas
// through the software renderer, with pictures made ahead on their own thread
// as a window makes them, every frame drawn whether it changed or not, for a
// player who has answered the consent form (no form over the views). A
// frame's figure is the frame thread's CPU (what a frame costs the player);
// what the loader thread spends beside it is printed apart.
//  - each view settled (rooms, close-ups, locks, overlays, panels): the five
//    costliest;
//  - each view's first showing, none of its pictures or texts kept: the
//    costliest frame from the change to the frame that shows it (frames
//    waiting for what it shows included), and how many frames it waited;
//  - the opening as a new player sees it: the fade of its second picture and
//    the turn of its third, every frame; and a tap on the closet's arrow with
//    the frames that follow it.
// First showings, the tap and the opening are each measured five times and
// their median kept (a virtual machine's host now and then stretches a frame,
// or a whole run).
// Each beside the goal. Exits 1 when a view cannot be shown or a picture
// fails: a figure of a view that did not draw would measure nothing.
// Usage: view_frame_bench [DATA_DIR] [FRAMES] [VIEW]   (VIEW: only that one; "opening": only the opening)
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/engine.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/font_finder.hpp"
#include "engine/render/sdl_renderer.hpp"
#include "engine/scene/registry.hpp"
#include "engine/scene/scene.hpp"
#include "engine/store/progress_store.hpp"
#include "game/register_game.hpp"

namespace {

constexpr double kGoalMs = 4.0;
// Each first showing, tap and opening is measured this many times and its median kept: a frame
// of a virtual machine is now and then stretched by its host, which a single run would report,
// and now and then a whole run is (every frame of it half again as dear), so more than three.
constexpr int kRepeats = 5;

template <class T, class Less>
T medianOf(std::vector<T> runs, Less less) {
    std::sort(runs.begin(), runs.end(), less);
    return runs[runs.size() / 2];
}
bool byMs(const auto& a, const auto& b) { return a.ms < b.ms; }

double cpuSeconds(clockid_t clock = CLOCK_THREAD_CPUTIME_ID) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}
double processSeconds() { return cpuSeconds(CLOCK_PROCESS_CPUTIME_ID); }

int failWith(const std::string& why) {
    std::fprintf(stderr, "view_frame_bench: FAILED: %s\n", why.c_str());
    return 1;
}

struct Costliest {
    std::string view;
    double ms;     // the costliest frame
    double after;  // the costliest after the first (which loads what the change shows)
    double median;
    double beside;  // the loader thread's CPU over all the frames
};

/// One frame. One that waited for what it shows is paced as a window paces it (the rest of a
/// sixtieth of a second asleep), so the loader thread has the time it would have.
void frame(engine::Engine& e, const std::vector<engine::InputEvent>& events, double& t) {
    const auto start = std::chrono::steady_clock::now();
    const long waited = e.framesWaited();
    e.frame(events, 1.0F / 60.0F, t += 1.0 / 60.0);
    if (e.framesWaited() != waited) std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
}

/// `first` in the first of `n` frames, none after; the costliest frame's CPU.
Costliest frameCosts(engine::Engine& e, double& t, const std::vector<engine::InputEvent>& first, int n, const std::string& what) {
    double worst = 0, after = 0;
    std::vector<double> all;
    const std::vector<engine::InputEvent> none;
    const double p0 = processSeconds(), th0 = cpuSeconds();
    for (int i = 0; i < n; ++i) {
        const double c0 = cpuSeconds();
        frame(e, i == 0 ? first : none, t);
        const double ms = (cpuSeconds() - c0) * 1000.0;
        worst = std::max(worst, ms);
        if (i > 0) after = std::max(after, ms);
        all.push_back(ms);
    }
    std::sort(all.begin(), all.end());
    return {what, worst, after, all[all.size() / 2], (processSeconds() - p0 - (cpuSeconds() - th0)) * 1000.0};
}

/// The game on the software canvas, pictures made ahead as in a window, every frame drawn.
struct BenchGame {
    BenchGame(SDL_Renderer* sdl, SDL_Surface* canvas, const std::filesystem::path& data, const engine::FontFiles& font,
              const std::filesystem::path& save)
        : renderer(sdl, data, font), engine(config(data, save), registered(), platform, audio, renderer) {
        renderer.setSoftwareTarget(canvas, nullptr);
        renderer.loadAhead();
    }
    static engine::EngineConfig config(const std::filesystem::path& data, const std::filesystem::path& save) {
        engine::EngineConfig c;
        c.dataDir = data;
        c.saveDir = save;
        c.language = "en";
        c.drawing = engine::EngineConfig::Drawing::EveryFrame;
        return c;
    }
    engine::Registry& registered() {
        game::registerGame(registry);
        return registry;
    }
    engine::Registry registry;
    engine::ScriptedPlatform platform;
    engine::RecordingAudio audio;
    engine::SdlRenderer renderer;
    engine::Engine engine;
};

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path data = argc > 1 ? argv[1] : WARDROBE_DATA_DIR;
    const int frames = argc > 2 ? std::max(1, std::atoi(argv[2])) : 120;
    const std::string only = argc > 3 ? argv[3] : "";
    std::string why;
    const auto font = engine::findFonts(why);
    if (!font) return failWith(why);
    const auto save = std::filesystem::temp_directory_path() / ("view_frame_bench-" + std::to_string(::getpid()));
    engine::ProgressStore(save).setFlag("Gotopening");  // straight into the closet, no opening story
    auto answerConsent = [](const std::filesystem::path& dir) {
        std::filesystem::create_directories(dir);
        std::FILE* f = std::fopen((dir / "ConsentChoice").c_str(), "w");
        if (f) std::fputs("accepted\n", f);
        if (f) std::fclose(f);
    };
    answerConsent(save);
    const auto fresh = save.string() + "-new";
    answerConsent(fresh);

    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = canvas ? SDL_CreateSoftwareRenderer(canvas) : nullptr;
    if (!sdl) return failWith(std::string("no software renderer: ") + SDL_GetError());
    std::vector<engine::LogLine> errors;
    const int sink = engine::Log::addSink([&](engine::LogLevel level, const std::string& text) {
        if (level == engine::LogLevel::Error) errors.push_back({level, text});
    });

    struct Figure {
        std::string view;
        double ms;
        double waited = 0;  // frames, first showings only
        double beside = 0;  // ms of the loader thread's CPU, first showings only
    };
    std::vector<Figure> figures, firsts;
    std::vector<Costliest> moving;
    double singleWorst = 0;  // of all first showings' frames
    int status = 0;
    {
        BenchGame game(sdl, canvas, data, *font, save);
        engine::Engine& e = game.engine;
        engine::SdlRenderer& renderer = game.renderer;
        e.startScene("Closet1");
        engine::Scene& scene = *e.scene();
        auto find = [&](const char* name) -> engine::SceneObject& {
            engine::SceneObject* o = scene.find(name);
            if (!o) throw std::runtime_error(std::string("no object ") + name);
            return *o;
        };
        const std::vector<engine::InputEvent> none;
        double t = 0;
        auto step = [&](int n) {
            for (int i = 0; i < n; ++i) frame(e, none, t);
        };
        // Clips settled, and nothing left being made ahead.
        auto settle = [&] {
            step(4);
            for (int i = 0; i < 600 && !renderer.settled(); ++i) step(1);
            step(2);
        };
        try {
            step(2);
            find("howto").setActive(false);
            settle();  // each first showing from a view that holds still
            engine::SceneObject& views = find("Views");
            // A view: one room of the closet, or a close-up, lock or panel over the first room.
            std::vector<std::pair<engine::SceneObject*, engine::SceneObject*>> cases;  // room, on top
            for (const auto& v : views.children()) cases.emplace_back(v.get(), nullptr);
            for (const char* group : {"Closeups", "LockPanels", "Overlays"})
                for (const auto& c : find(group).children()) cases.emplace_back(&find("Room1"), c.get());
            for (const char* panel : {"hintPanel", "menuPanel", "openPanel"}) cases.emplace_back(&find("Room1"), &find(panel));

            std::vector<engine::SceneObject*> tops;
            for (auto& [_, top] : cases)
                if (top) tops.push_back(top);
            for (auto& [room, top] : cases) {
                for (const auto& v : views.children()) v->setActive(v.get() == room);
                for (auto* o : tops) o->setActive(o == top);
                engine::SceneObject& shown = top ? *top : *room;
                if (!only.empty() && shown.name() != only) continue;
                std::vector<Figure> showings;
                for (int r = 0; r < kRepeats; ++r) {
                    renderer.dropPictures();  // a first visit: nothing of the view kept
                    const long drawn = e.framesDrawn(), waited = e.framesWaited();
                    const double p0 = processSeconds(), th0 = cpuSeconds();
                    double worst = 0;
                    for (int i = 0; i < 600 && e.framesDrawn() == drawn; ++i) {
                        const double f0 = cpuSeconds();
                        step(1);
                        worst = std::max(worst, (cpuSeconds() - f0) * 1000.0);
                    }
                    singleWorst = std::max(singleWorst, worst);
                    showings.push_back({shown.name(), worst, static_cast<double>(e.framesWaited() - waited),
                                        (processSeconds() - p0 - (cpuSeconds() - th0)) * 1000.0});
                    settle();
                }
                firsts.push_back(medianOf(showings, byMs<Figure, Figure>));
                if (!shown.activeInHierarchy()) throw std::runtime_error(shown.name() + " does not show");
                const long before = e.framesDrawn(), waitedBefore = e.framesWaited();
                const double c0 = cpuSeconds();
                step(frames);
                const double ms = (cpuSeconds() - c0) * 1000.0 / frames;
                // A frame may wait for a text that shows up (a banner) to be made: counted, not drawn.
                if (e.framesDrawn() - before + e.framesWaited() - waitedBefore != frames)
                    throw std::runtime_error(shown.name() + ": frames were not drawn");
                figures.push_back({shown.name(), ms});
            }
            // A tap on the first room's right arrow, and the frames after it.
            for (const auto& v : views.children()) v->setActive(v.get() == &find("Room1"));
            for (auto* o : tops) o->setActive(false);
            const engine::Vec2 arrow{1010, 900};
            std::vector<Costliest> taps;
            for (int r = 0; r < kRepeats; ++r) {
                for (const auto& v : views.children()) v->setActive(v.get() == &find("Room1"));
                renderer.dropPictures();  // the next room's pictures not kept
                settle();
                taps.push_back(frameCosts(e, t, {engine::InputEvent{engine::InputEvent::Kind::PointerDown, arrow, 0},
                                                 engine::InputEvent{engine::InputEvent::Kind::PointerUp, arrow, 0}}, 30, "arrow tap, 0.5 s"));
            }
            moving.push_back(medianOf(taps, byMs<Costliest, Costliest>));
            if (renderer.rasterised() > 0)
                std::printf("note: %ld pictures were rasterised while drawing (not prepared at their size)\n", renderer.rasterised());
        } catch (const std::exception& ex) {
            status = failWith(ex.what());
        }
    }
    std::vector<Costliest> fades, turns;
    for (int r = 0; status == 0 && (only.empty() || only == "opening") && r < kRepeats; ++r) {
        // The opening, as a new player sees it: a tap, the second picture fades in; a tap, the third turns.
        const auto player = fresh + "-" + std::to_string(r);
        answerConsent(player);
        BenchGame game(sdl, canvas, data, *font, player);
        engine::Engine& e = game.engine;
        e.startScene("Closet1");
        double t = 0;
        const engine::Vec2 centre{540, 960};
        const std::vector<engine::InputEvent> tap{{engine::InputEvent::Kind::PointerDown, centre, 0},
                                                  {engine::InputEvent::Kind::PointerUp, centre, 0}};
        try {
            (void)frameCosts(e, t, {}, 10, "");
            fades.push_back(frameCosts(e, t, tap, 60, "opening fade, 1 s"));
            turns.push_back(frameCosts(e, t, tap, 120, "opening turn, 2 s"));
            if (!e.scene()->find("open3") || !e.scene()->find("open3")->activeInHierarchy())
                throw std::runtime_error("the opening's turning picture does not show");
        } catch (const std::exception& ex) {
            status = failWith(ex.what());
        }
        std::error_code gone;
        std::filesystem::remove_all(player, gone);
    }
    if (!fades.empty()) moving.push_back(medianOf(fades, byMs<Costliest, Costliest>));
    if (!turns.empty()) moving.push_back(medianOf(turns, byMs<Costliest, Costliest>));
    engine::Log::removeSink(sink);
    if (status == 0 && !errors.empty()) status = failWith("error logged: " + errors.front().text);
    std::error_code ec;
    std::filesystem::remove_all(save, ec);
    std::filesystem::remove_all(fresh, ec);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(canvas);
    if (status != 0) return status;

    // Only the opening asked for: no views were measured.
    if (!figures.empty()) {
        std::sort(figures.begin(), figures.end(), [](const Figure& a, const Figure& b) { return a.ms > b.ms; });
        std::printf("CPU per drawn frame, full 1080x1920 canvas, software, %d frames per view, %zu views:\n", frames, figures.size());
        bool met = true;
        for (size_t i = 0; i < std::min<size_t>(5, figures.size()); ++i) {
            std::printf("  %-22s %6.2f ms   (goal <= %.1f ms)\n", figures[i].view.c_str(), figures[i].ms, kGoalMs);
            met = met && figures[i].ms <= kGoalMs;
        }
        double sum = 0;
        for (const auto& f : figures) sum += f.ms;
        std::printf("  mean of all views     %6.2f ms\n", sum / static_cast<double>(figures.size()));
        std::printf("costliest view: %.2f ms per frame, goal <= %.1f ms: %s\n", figures.front().ms, kGoalMs, met ? "met" : "NOT met");
        std::sort(firsts.begin(), firsts.end(), [](const Figure& a, const Figure& b) { return a.ms > b.ms; });
        double firstSum = 0;
        for (const auto& f : firsts) firstSum += f.ms;
        double waitedMost = 0, besideSum = 0;
        for (const auto& f : firsts) {
            waitedMost = std::max(waitedMost, f.waited);
            besideSum += f.beside;
        }
        std::printf("costliest first draw of a view: %.2f ms (%s; mean %.2f ms), goal <= %.1f ms: %s\n", firsts.front().ms,
                    firsts.front().view.c_str(), firstSum / static_cast<double>(firsts.size()), kGoalMs, firsts.front().ms <= kGoalMs ? "met" : "NOT met");
        std::printf("  each the median of %d showings (the single costliest frame seen: %.2f ms); at most %.0f frames waited for what it shows; the loader thread %.1f ms of CPU per view (mean)\n",
                    kRepeats, singleWorst, waitedMost, besideSum / static_cast<double>(firsts.size()));
    }
    for (const auto& m : moving)
        std::printf("costliest frame of the %s: %.2f ms (after its first: %.2f ms; median %.2f ms; loader thread %.1f ms in all), goal <= %.1f ms: %s\n",
                    m.view.c_str(), m.ms, m.after, m.median, m.beside, kGoalMs, m.ms <= kGoalMs ? "met" : "NOT met");
    return 0;
}
