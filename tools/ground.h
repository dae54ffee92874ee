// The ground at a point as the flight model reads it, and the line the ground command
// prints for it.
#pragma once

#include <string>

// World coordinates the point commands accept, either way from the origin.
constexpr float GROUND_POINT_LIMIT = 1.0e6f;

// Called by ground for each point: "X,Y" into two finite floats within the limit. False
// with a message in `problem` otherwise.
bool ParseGroundPoint(const std::string& text, float& x, float& y, std::string& problem);
// Called by ground: appends "LABEL: ground H (final height S, shade C: vegetation V,
// light L)\n" for the point, read from the generated map as the flight model reads it.
void AppendGroundLine(std::string& out, const std::string& label, float x, float y);
