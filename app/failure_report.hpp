#pragma once
// Says why the app stopped, for the exception being handled (call inside a catch block).
#include <filesystem>
#include <ostream>
#include <string>

/// `dataDir` is the data folder the game was given, to say when it is not one a build made.
void describeFailure(std::ostream& out, const std::string& appName, const std::filesystem::path& dataDir = {});
