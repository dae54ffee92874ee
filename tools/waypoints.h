// Waypoint files: the route of a course, one gate a line, read by "kalven-tool gates".
#pragma once

#include <string>
#include <vector>

#include "tools/placement.h"

// The most waypoints a file may hold (a course has at most as many gates as its
// shape library has numbered gate shapes).
constexpr size_t MAX_WAYPOINTS = 100;

// Called by gates: every waypoint of `file`. A line is "X,Y" or "X,Y,CLEARANCE",
// optionally followed by fit=R, z=Z and heading=H; text from # on, and empty lines,
// are skipped. False with one message per faulty line ("FILE:LINE: ...") in `problems`.
bool ReadWaypoints(const std::string& file, std::vector<Waypoint>& route, std::vector<std::string>& problems);
