#pragma once
// The command line: what the player or a test asked for, and the engine
// settings that follow from it.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/app/engine.hpp"

struct AppDefinition;

struct Options {
    bool headless = false;
    bool drawFrames = false;
    bool verbose = false;
    std::string scenario;
    std::string saveDir;
    std::string dataDir;
    std::string screenshots;
    std::string logFile;
    std::string lang;
    std::string scene;
};

/// Reads the command line into `opt`, the per-user save folder when none is given; an exit
/// status when the app should stop at once (0 after --help or --version, 2 for a bad command
/// line, 1 when there is no folder for the save; said on the console).
[[nodiscard]] std::optional<int> parseCommandLine(int argc, char** argv, const AppDefinition& app, Options& opt);

/// The engine's settings for these options (data and save folders, language, drawing).
[[nodiscard]] engine::EngineConfig engineConfig(const Options& opt);
