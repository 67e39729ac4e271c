#pragma once
// Says why the app stopped, for the exception being handled (call inside a catch block).
#include <ostream>
#include <string>

void describeFailure(std::ostream& out, const std::string& appName);
