// The SDL side of a phone-ready app: game files read the same through SDL's
// streams as from a folder, and the lifecycle events save before the app is
// paused, waiting for the frame in progress.
#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <thread>

#include "engine/app/app_events.hpp"
#include "engine/files/game_files.hpp"
#include "engine/files/sdl_files.hpp"

namespace fs = std::filesystem;

TEST(GameFiles, AFolderAndSdlStreamsReadTheSame) {
    std::random_device rd;
    const fs::path root = fs::temp_directory_path() / ("wardrobe-files-" + std::to_string(rd()));
    fs::create_directories(root / "scenes");
    // The length 9 covers eight written characters and the literal's closing zero. Without it the
    // string would end at the first zero, after five bytes. The temporary stream closes at the end
    // of the statement, so the file is complete before it is read.
    std::ofstream(root / "scenes/A.json", std::ios::binary) << std::string("{\"a\":\0\x01}", 9);
    std::ofstream(root / "scenes/B.json") << "{}";
    std::ofstream(root / "scenes/notes.txt") << "x";
    const engine::FolderFiles folder(root);
    const engine::SdlFiles sdl(root.string());
    for (const engine::GameFiles* files : {static_cast<const engine::GameFiles*>(&folder), static_cast<const engine::GameFiles*>(&sdl)}) {
        std::string bytes, why;
        ASSERT_TRUE(files->read("scenes/A.json", bytes, why)) << why;
        EXPECT_EQ(bytes, std::string("{\"a\":\0\x01}", 9)) << "bytes as they are, zeros too";
        EXPECT_TRUE(files->exists("scenes/B.json"));
        EXPECT_FALSE(files->exists("scenes/C.json"));
        EXPECT_FALSE(files->read("scenes/C.json", bytes, why));
        EXPECT_FALSE(why.empty()) << "a failed read says why";
        EXPECT_EQ(files->describe("scenes/A.json"), (root / "scenes/A.json").string());
    }
    // Names come back without the folder, and notes.txt is left out by its ending.
    EXPECT_EQ(folder.list("scenes", ".json"), (std::vector<std::string>{"A.json", "B.json"}));
    // With an error code, a failed cleanup does not throw.
    std::error_code ec;
    fs::remove_all(root, ec);
}

TEST(AppEvents, GoingToTheBackgroundSavesAtOnceButNotInTheMiddleOfAFrame) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    std::mutex frameLock;
    // Atomic because the save and pause callbacks run on the sending thread; the plain counters
    // below change in apply(), on this thread.
    std::atomic<int> saves{0}, pauses{0};
    int resumes = 0, rebuilds = 0, freed = 0, redraws = 0;
    {
        // The inner block destroys the watcher while the mutex and counters it refers to still
        // exist, and before SDL's events are shut down.
        engine::SdlAppEvents events(frameLock, {[&] { ++saves; }, [&] { ++pauses; }, [&] { ++resumes; }, [&] { ++rebuilds; },
                                                [&] { ++freed; }, [&] { ++redraws; }});
        auto send = [](Uint32 type) {
            SDL_Event e{};
            e.type = type;
            SDL_PushEvent(&e);  // event watches run inside the push, on the sending thread
        };
        // The system's thread sends the app away while a frame runs on the main thread.
        std::thread system;
        {
            // Holding the mutex stands for a frame in progress. The block must end before the
            // join: the other thread waits for this mutex, so joining with it held would deadlock.
            const std::lock_guard frame(frameLock);
            system = std::thread([&] { send(SDL_APP_WILLENTERBACKGROUND); });
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            EXPECT_EQ(saves, 0) << "the save waits for the frame to end";
        }
        system.join();
        EXPECT_EQ(saves, 1);
        EXPECT_EQ(pauses, 1) << "the sound is paused before the app is";

        send(SDL_APP_DIDENTERFOREGROUND);
        send(SDL_RENDER_DEVICE_RESET);
        send(SDL_APP_LOWMEMORY);
        EXPECT_EQ(resumes + rebuilds + freed, 0) << "the rest waits for the main thread";
        events.apply();
        EXPECT_EQ(resumes, 1);
        EXPECT_EQ(rebuilds, 1);
        EXPECT_EQ(freed, 1);
        EXPECT_EQ(redraws, 1);
        events.apply();
        // One each of resume, rebuild, free and redraw makes 4; a second apply() with nothing new
        // pending must leave that sum alone.
        EXPECT_EQ(resumes + rebuilds + freed + redraws, 4) << "each event is handled once";

        // Termination cannot wait for apply(), so the save count goes from 1 to 2 during the push
        // itself. This thread no longer holds the frame mutex here, so the save can take it.
        send(SDL_APP_TERMINATING);
        EXPECT_TRUE(events.terminating());
        EXPECT_EQ(saves, 2);
    }
    // Drops pushed events still queued, so that a later test in the same process does not meet
    // them.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}
