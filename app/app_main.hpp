#pragma once
// The command line and main loop shared by the game and the engine's fixture app.
#include <functional>
#include <string>

namespace engine {
class Registry;
}

struct AppDefinition {
    std::string name;          // program name in messages
    std::string version;
    std::string defaultScene;  // the first scene when none is asked for
    std::function<void(engine::Registry&)> registerClasses;
};

/// Runs the app; returns the process exit status (0 fine, 1 failure, 2 bad command line).
int runApp(int argc, char** argv, const AppDefinition& app);
