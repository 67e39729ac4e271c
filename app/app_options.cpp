/*
 * Turns the command line into Options and then into the engine's configuration. parseCommandLine
 * fills the fields, settles the save folder, and returns either an exit status to stop with or
 * nullopt to go on. engineConfig belongs after it, since it copies the save folder as
 * parseCommandLine left it. The default data folder is looked up only in engineConfig, when no
 * --data was given.
 */
#include "app_options.hpp"

#include <SDL.h>

#include <CLI/CLI.hpp>
#include <iostream>

#include "app_main.hpp"
#include "data_folder.hpp"
#include "user_save_folder.hpp"
#include "engine/core/languages.hpp"

namespace {

std::filesystem::path defaultDataDir() {
#ifdef __ANDROID__
    return {};  // the app package's assets are the data folder
#endif
    // SDL hands over ownership of this string, so it is copied into a path before being freed.
    if (char* base = SDL_GetBasePath()) {
        const std::filesystem::path dir(base);
        SDL_free(base);
        return findDataDir(dir);
    }
    // Reached when SDL cannot tell the executable's folder; relative, so it depends on the working
    // folder.
    return "data";
}

// The per-user save folder, made if need be; empty with `why` when there is none.
std::filesystem::path defaultSaveDir(std::string& why) {
#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
    const UserSaveFolder folder = userSaveFolder(currentHomeEnvironment());
    if (!makeUserSaveFolder(folder, why)) return {};
    return folder.dir;
#else
    // The phone's app storage; the browser page always names its own folder.
    if (char* pref = SDL_GetPrefPath("wardrobe-of-worlds", "WardrobeOfWorlds")) {
        std::filesystem::path p(pref);
        SDL_free(pref);
        return p;
    }
    // With the folder left empty, this text is what parseCommandLine prints before it returns 1.
    why = std::string("no folder for the save: ") + SDL_GetError();
    return {};
#endif
}

// Options are bound by reference, so `opt` must outlive the parse, and an option not given leaves
// its field as it was. The checks run while parsing: a scenario file that does not exist or an
// unknown language ends as a ParseError, hence status 2.
void describeOptions(CLI::App& cli, Options& opt) {
    cli.add_flag("--headless", opt.headless, "run without a window (offscreen drawing, no sound, fixed 1/60 s frames)");
    cli.add_flag("--draw-frames", opt.drawFrames, "headless: draw every frame as a window would (for measurements)");
    cli.add_option("--scenario", opt.scenario, "run a scenario file and exit 0 when every line holds")->check(CLI::ExistingFile);
    cli.add_option("--save-dir", opt.saveDir, "folder of the save file (default: the per-user data folder)");
    cli.add_option("--data", opt.dataDir, "folder with scenes, art, strings, settings and sounds")->check(CLI::ExistingDirectory);
    cli.add_option("--screenshots", opt.screenshots, "folder for scenario screenshots");
    cli.add_option("--log", opt.logFile, "append every log line to this file");
    cli.add_flag("--verbose", opt.verbose, "echo every log line on the console, not only errors");
    cli.add_option("--lang", opt.lang, "language of texts and pictures")->check(CLI::IsMember(engine::languageCodes()));
    cli.add_option("--scene", opt.scene, "start this scene instead of the first one");
}

}  // namespace

std::optional<int> parseCommandLine(int argc, char** argv, const AppDefinition& app, Options& opt) {
    CLI::App cli{"Wardrobe of Worlds: a point-and-click escape room in a closet of picture worlds.", app.name};
    cli.set_version_flag("--version", app.name + " " + app.version);
    describeOptions(cli, opt);
    try {
        // The help and version exceptions derive from ParseError, so their handlers must stay
        // ahead of the general one, or --help would end with status 2.
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << cli.help();
        return 0;
    } catch (const CLI::CallForVersion&) {
        std::cout << app.name << " " << app.version << "\n";
        return 0;
    } catch (const CLI::ParseError& e) {
        std::string what = e.what();
        // Only the first line of the message is kept, so that the hint about --help ends the same
        // line.
        if (auto nl = what.find('\n'); nl != std::string::npos) what = what.substr(0, nl);
        std::cerr << app.name << ": " << what << " (see --help)\n";
        return 2;
    }
    if (opt.saveDir.empty()) {
        // Never the working folder: Continue would depend on where the game was started.
        std::string why;
        opt.saveDir = defaultSaveDir(why).string();
        if (opt.saveDir.empty()) {
            std::cerr << app.name << ": " << why << " (give one with --save-dir)\n";
            return 1;
        }
    }
    return std::nullopt;
}

engine::EngineConfig engineConfig(const Options& opt) {
    engine::EngineConfig config;
    config.dataDir = opt.dataDir.empty() ? defaultDataDir() : std::filesystem::path(opt.dataDir);
    config.saveDir = opt.saveDir;
    config.language = opt.lang;
    // Nobody sees a headless frame but a screenshot; --draw-frames draws every one, for measurements.
    using Drawing = engine::EngineConfig::Drawing;
    // --draw-frames is tested first and wins over --headless: both together give EveryFrame,
    // --headless alone ForScreenshots, neither WhenChanged.
    config.drawing = opt.drawFrames ? Drawing::EveryFrame : opt.headless ? Drawing::ForScreenshots : Drawing::WhenChanged;
    return config;
}
