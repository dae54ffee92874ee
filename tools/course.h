// A course of the data directory (the current directory) loaded as a flight start loads
// it: shapes, course list, colours, terrain, view tables, font, the course's objects.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CBRep;
class CHandler;
class CPlayer;

struct CourseInfo {
    int index = -1;        // in the course list
    std::string name;      // file name base, e.g. "ALPINE"
    std::string title;     // as the menu shows it (centred in 35 characters)
    uint32_t seed = 0;
};

// Called by the subcommands: reads "levels" and finds the course named `name`. Prints a
// message on stderr and returns false when it is not listed.
bool FindCourse(const std::string& name, CourseInfo& info);
// Called by shot, preview and fly: everything a flight on the course needs, in the order
// of the flight start; generation and table progress lines are silenced. False (with a
// message) if the course is not listed or its height-transformation file is missing.
bool LoadCourse(const std::string& name, CourseInfo& info);
// Called by LoadCourse, ground and gates: the course's landscape in the map, generated
// as a flight start generates it, its progress lines silenced. False (with a message)
// when its height-transformation file cannot be opened.
bool GenerateCourse(const CourseInfo& info);

// The colour table with the sky as every flight sets it (30, 65, 110), 8-bit RGB.
std::array<std::array<uint8_t, 3>, 256> FlightPalette();

// The packed map cell under world point (x, y), as the flight model looks it up.
long GroundCell(float x, float y);
// Ground height in world units under (x, y), as the flight model reads it.
float GroundAt(float x, float y);

// Called by shot and fly: the gliders of a flight, made and added to the world as the
// flight loop makes them. One player: slot 0 at `at`, the full screen. Two: slot 0 at
// `at` + 2.5 units to the right of `heading`, window 79 columns from column 81 (shape
// "glider1"), slot 1 2.5 units to the left, window 79 from column 0 ("glider2").
// Returns the players by slot (the second null with one player), or two nulls, with a
// message on stderr, when a glider shape is missing.
std::array<CPlayer*, 2> MakePlayers(int players, const std::array<CHandler*, 2>& handlers,
                                    float x, float y, float z, float heading);
