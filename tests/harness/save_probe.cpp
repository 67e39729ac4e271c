// Looks at a save folder the way the game does, for the harness scripts.
//   save_probe --peek FILE   the flags in FILE, one per line; touches nothing
//   save_probe --start DIR   what the game scene's start does to the store: open
//                            it, set "Gotgamestart", write the snapshot back
//   save_probe DIR           opens the store on DIR as the game's start does, then
//                            prints "flag KEY" lines, "error TEXT" lines and
//                            "file NAME" for what is left in DIR
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/store/progress_store.hpp"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    if (argc == 3 && std::string(argv[1]) == "--peek") {
        const int quiet = engine::Log::addSink([](engine::LogLevel, const std::string&) {});
        for (const auto& [key, value] : engine::ProgressStore::readFlagsOnDisk(argv[2])) std::printf("%s\n", key.c_str());
        engine::Log::removeSink(quiet);
        return 0;
    }
    if (argc == 3 && std::string(argv[1]) == "--start") {
        engine::Log::addSink([](engine::LogLevel level, const std::string& text) {
            if (level == engine::LogLevel::Error) std::fprintf(stderr, "error %s\n", text.c_str());
        });
        engine::ProgressStore store(argv[2]);
        store.setFlag("Gotgamestart");
        const auto& shot = store.snapshot();
        store.saveSnapshot({shot.begin(), shot.end()});
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s --peek FILE | --start DIR | DIR\n", argv[0]);
        return 2;
    }
    std::vector<std::string> errors;
    engine::Log::addSink([&](engine::LogLevel level, const std::string& text) {
        if (level == engine::LogLevel::Error) errors.push_back(text);
    });
    const engine::ProgressStore store(argv[1]);
    for (const auto& key : store.keys()) std::printf("flag %s\n", key.c_str());
    for (const auto& e : errors) std::printf("error %s\n", e.c_str());
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(argv[1], ec)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    for (const auto& n : names) std::printf("file %s\n", n.c_str());
    return 0;
}
