// The app in a browser page. The page passes the options it read from its
// address (web/wardrobe_page.js); the game then runs one frame per browser
// callback, and every frame that wrote to the save has it pushed to the
// browser's storage. A scenario runs at once, headless, and the page reports
// its result in the title once the save it wrote is kept.
#include <emscripten.h>

#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app_launcher.hpp"
#include "app_main.hpp"
#include "app_options.hpp"
#include "backends.hpp"
#include "failure_report.hpp"
#include "game_loop.hpp"
#include "session_logs.hpp"
#include "engine/app/sdl_host.hpp"
#include "engine/audio/sdl_mixer_audio.hpp"
#include "engine/files/game_files.hpp"
#include "engine/render/sdl_renderer.hpp"
#include "engine/scene/registry.hpp"

namespace {

/// Everything the game needs, kept as long as the page: the browser calls back into it.
struct Page {
    Options opt;
    engine::EngineConfig config;
    SessionLogs logs;
    engine::Registry registry;
    std::unique_ptr<Backends> backends;
    std::unique_ptr<engine::Engine> game;
    std::unique_ptr<GameLoop> loop;
    std::string name;
    bool soundsAhead = false;  // the game scene's sounds are queued to be decoded
};

Page* page = nullptr;

void stopWith(const std::string& why) {
    emscripten_cancel_main_loop();
    std::cerr << why;
    EM_ASM({ wardrobePage.stopped(UTF8ToString($0)); }, why.c_str());
}

// The game scene's sounds, once the page has them: each decoded in a frame with time to spare
// (a track of music is frames of work on a slow phone), none when it first plays.
void decodeSoundsAhead(Page& p) {
    if (p.soundsAhead || !p.backends->mixer || EM_ASM_INT({ return wardrobeGameData.landed(); }) == 0) return;
    p.soundsAhead = true;
    std::vector<std::string> clips;
    for (const std::string& file : engine::FolderFiles(p.config.dataDir).list("sounds", ".ogg"))
        clips.push_back(file.substr(0, file.size() - 4));
    p.backends->mixer->prepareAhead(std::move(clips));
}

void frame() {
    EM_ASM({ wardrobePage.frameBegins(); });
    try {
        decodeSoundsAhead(*page);
        if (!page->loop->frame()) {
            page->loop->finish();
            page->game.reset();
            emscripten_cancel_main_loop();
            EM_ASM({ wardrobePage.ended(); });
        }
    } catch (const std::exception&) {
        std::ostringstream why;
        describeFailure(why, page->name);
        stopWith(why.str());
    }
    EM_ASM({ wardrobePage.keepSave(); });
}

int runScenarioInPage(Page& p, const AppDefinition& app) {
    std::ostringstream err;
    int status = 1;
    try {
        status = runScenarioFile(p.opt, p.config, p.registry, *p.backends, app, err);
    } catch (const std::exception&) {
        describeFailure(err, app.name);
    }
    std::cerr << err.str();
    EM_ASM({ wardrobePage.scenarioEnded($0, UTF8ToString($1)); }, status, err.str().c_str());
    return status;
}

}  // namespace

/// The page is hidden or left: the game is kept as closing the desktop window keeps it.
extern "C" EMSCRIPTEN_KEEPALIVE void wardrobe_page_hidden() {
    if (!page) return;
    if (page->game) page->game->saveAndWait();
    if (page->backends && page->backends->mixer) page->backends->mixer->pauseAll();
}

/// The browser went online or offline: the game hears it at its next question, not a second later.
extern "C" EMSCRIPTEN_KEEPALIVE void wardrobe_page_network_changed() {
    if (page && page->backends) page->backends->device.networkChanged();
}

extern "C" EMSCRIPTEN_KEEPALIVE void wardrobe_page_shown() {
    if (page && page->backends && page->backends->mixer) page->backends->mixer->resumeAll();
    if (page && page->game) page->game->redraw();
}

int runApp(int argc, char** argv, const AppDefinition& app) {
    page = new Page;  // never freed: the page ends the program
    Page& p = *page;
    p.name = app.name;
    if (auto status = parseCommandLine(argc, argv, app, p.opt)) return *status;
    p.config = engineConfig(p.opt);
    // The page fetches the game scene's files while the title plays (web/game_data.js).
    p.config.sceneArriving = [](const std::string& scene) {
        return EM_ASM_INT({ return wardrobeGameData.arriving(UTF8ToString($0)); }, scene.c_str()) != 0;
    };
    if (!p.logs.open(p.opt, p.config.saveDir, app.name)) return 2;
    app.registerClasses(p.registry);
    p.backends = openBackends(p.opt, p.config, app.name);
    if (!p.backends) {
        EM_ASM({ wardrobePage.stopped(null); });  // the reason is on the console
        return 1;
    }
    if (!p.opt.scenario.empty()) return runScenarioInPage(p, app);
    try {
        p.game = std::make_unique<engine::Engine>(p.config, p.registry, p.backends->device, *p.backends->audio,
                                                  p.backends->host->renderer());
        p.game->startScene(p.opt.scene.empty() ? app.defaultScene : p.opt.scene);
        p.loop = std::make_unique<GameLoop>(*p.game, *p.backends->host, p.backends->mixer);
    } catch (const std::exception&) {
        std::ostringstream why;
        describeFailure(why, app.name);
        stopWith(why.str());
        return 1;
    }
    // One frame per display refresh, called by the browser; this call does not return.
    emscripten_set_main_loop(frame, 0, 1);
    return 0;
}
