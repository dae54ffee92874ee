// What code prints on standard output, caught instead of shown.
#pragma once

#include <functional>
#include <string>

// Runs fn with standard output going to a temporary file; returns what it printed.
// Called by check, to attribute the world file reader's messages to their lines.
std::string CaptureStdout(const std::function<void()>& fn);
