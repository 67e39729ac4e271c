// CPU time of the frames the game draws, at the full 1080 x 1920 canvas
// through the software renderer (as headless runs draw), every frame drawn
// whether it changed or not, for a player who has answered the consent form
// (no form over the views):
//  - each view settled (rooms, close-ups, locks, overlays, panels): the five
//    costliest;
//  - each view's first draw, nothing of it kept (its pictures decoded): the
//    costliest;
//  - the opening as a new player sees it: the fade of its second picture and
//    the turn of its third, every frame; and a tap on the closet's arrow with
//    the frames that follow it.
// Each beside the goal. Exits 1 when a view cannot be shown or a picture
// fails: a figure of a view that did not draw would measure nothing.
// Usage: view_frame_bench [DATA_DIR] [FRAMES] [VIEW]   (VIEW: only that one; "opening": only the opening)
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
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

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

int failWith(const std::string& why) {
    std::fprintf(stderr, "view_frame_bench: FAILED: %s\n", why.c_str());
    return 1;
}

struct Costliest {
    std::string view;
    double ms;     // the costliest frame
    double after;  // the costliest after the first (which loads what the change shows)
    double median;
};

/// `first` in the first of `n` frames, none after; the costliest frame's CPU.
Costliest frameCosts(engine::Engine& e, double& t, const std::vector<engine::InputEvent>& first, int n, const std::string& what) {
    double worst = 0, after = 0;
    std::vector<double> all;
    const std::vector<engine::InputEvent> none;
    for (int i = 0; i < n; ++i) {
        const double c0 = cpuSeconds();
        e.frame(i == 0 ? first : none, 1.0F / 60.0F, t += 1.0 / 60.0);
        const double ms = (cpuSeconds() - c0) * 1000.0;
        worst = std::max(worst, ms);
        if (i > 0) after = std::max(after, ms);
        all.push_back(ms);
    }
    std::sort(all.begin(), all.end());
    return {what, worst, after, all[all.size() / 2]};
}

/// The game on the software canvas, as the headless host draws it, every frame drawn.
struct BenchGame {
    BenchGame(SDL_Renderer* sdl, SDL_Surface* canvas, const std::filesystem::path& data, const engine::FontFiles& font,
              const std::filesystem::path& save)
        : renderer(sdl, data, font), engine(config(data, save), registered(), platform, audio, renderer) {
        renderer.setSoftwareTarget(canvas, nullptr);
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
    };
    std::vector<Figure> figures, firsts;
    std::vector<Costliest> moving;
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
            for (int i = 0; i < n; ++i) e.frame(none, 1.0F / 60.0F, t += 1.0 / 60.0);
        };
        try {
            step(2);
            find("howto").setActive(false);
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
                renderer.dropTextures();  // a first visit: nothing of the view kept
                const double f0 = cpuSeconds();
                step(1);
                firsts.push_back({shown.name(), (cpuSeconds() - f0) * 1000.0});
                step(4);  // clips settled
                if (!shown.activeInHierarchy()) throw std::runtime_error(shown.name() + " does not show");
                const long before = e.framesDrawn();
                const double c0 = cpuSeconds();
                step(frames);
                const double ms = (cpuSeconds() - c0) * 1000.0 / frames;
                if (e.framesDrawn() - before != frames) throw std::runtime_error(shown.name() + ": frames were not drawn");
                figures.push_back({shown.name(), ms});
            }
            // A tap on the first room's right arrow, and the frames after it.
            for (const auto& v : views.children()) v->setActive(v.get() == &find("Room1"));
            for (auto* o : tops) o->setActive(false);
            step(5);
            const engine::Vec2 arrow{1010, 900};
            moving.push_back(frameCosts(e, t, {engine::InputEvent{engine::InputEvent::Kind::PointerDown, arrow, 0},
                                               engine::InputEvent{engine::InputEvent::Kind::PointerUp, arrow, 0}}, 30, "arrow tap, 0.5 s"));
            if (renderer.rasterised() > 0)
                std::printf("note: %ld pictures were rasterised while drawing (not prepared at their size)\n", renderer.rasterised());
        } catch (const std::exception& ex) {
            status = failWith(ex.what());
        }
    }
    if (status == 0 && (only.empty() || only == "opening")) {
        // The opening, as a new player sees it: a tap, the second picture fades in; a tap, the third turns.
        BenchGame game(sdl, canvas, data, *font, fresh);
        engine::Engine& e = game.engine;
        e.startScene("Closet1");
        double t = 0;
        const engine::Vec2 centre{540, 960};
        const std::vector<engine::InputEvent> tap{{engine::InputEvent::Kind::PointerDown, centre, 0},
                                                  {engine::InputEvent::Kind::PointerUp, centre, 0}};
        try {
            (void)frameCosts(e, t, {}, 10, "");
            moving.push_back(frameCosts(e, t, tap, 60, "opening fade, 1 s"));
            moving.push_back(frameCosts(e, t, tap, 120, "opening turn, 2 s"));
            if (!e.scene()->find("open3") || !e.scene()->find("open3")->activeInHierarchy())
                throw std::runtime_error("the opening's turning picture does not show");
        } catch (const std::exception& ex) {
            status = failWith(ex.what());
        }
    }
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
        std::printf("costliest first draw of a view: %.2f ms (%s; mean %.2f ms), goal <= %.1f ms: %s\n", firsts.front().ms,
                    firsts.front().view.c_str(), firstSum / static_cast<double>(firsts.size()), kGoalMs, firsts.front().ms <= kGoalMs ? "met" : "NOT met");
    }
    for (const auto& m : moving)
        std::printf("costliest frame of the %s: %.2f ms (after its first: %.2f ms; median %.2f ms), goal <= %.1f ms: %s\n", m.view.c_str(),
                    m.ms, m.after, m.median, kGoalMs, m.ms <= kGoalMs ? "met" : "NOT met");
    return 0;
}
