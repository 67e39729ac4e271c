#include "failure_report.hpp"

#include <algorithm>
#include <exception>
#include <system_error>

#include "engine/scene/scene_loader.hpp"

void describeFailure(std::ostream& out, const std::string& appName, const std::filesystem::path& dataDir) {
    try {
        throw;
    } catch (const engine::SceneError& e) {
        out << appName << ": the scene files have " << e.problems().size() << " problem(s):\n";
        for (const auto& p : e.problems()) out << "  " << p << "\n";
        // The source folder holds the scenes but not what a build makes of it (sounds, fonts,
        // prepared pictures, the list of files): the likeliest reason for a newcomer's failure.
        std::error_code ec;
        const bool soundsMissed = std::any_of(e.problems().begin(), e.problems().end(),
                                              [](const std::string& p) {
                                                  return p.find("/sounds") != std::string::npos || p.find("no scene files") != std::string::npos;
                                              });
        if (soundsMissed && !dataDir.empty() && !std::filesystem::is_directory(dataDir / "sounds", ec))
            out << appName << ": " << dataDir.string()
                << " has no sounds: the game plays from the data folder a build makes (build/data after "
                   "`bash scripts/build build`), not from the source folder\n";
    } catch (const std::exception& e) {
        out << appName << ": " << e.what() << "\n";
    }
}
