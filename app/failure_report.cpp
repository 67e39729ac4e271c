/*
 * Rethrows the exception in hand so that the catch clauses can pick the wording by its type.
 */
#include "failure_report.hpp"

#include <exception>

#include "engine/scene/scene_loader.hpp"

void describeFailure(std::ostream& out, const std::string& appName) {
    try {
        // With no exception being handled, this calls std::terminate.
        throw;
    } catch (const engine::SceneError& e) {
        out << appName << ": the scene files have " << e.problems().size() << " problem(s):\n";
        for (const auto& p : e.problems()) out << "  " << p << "\n";
    } catch (const std::exception& e) {
        out << appName << ": " << e.what() << "\n";
    }
}
