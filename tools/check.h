// The checks of a course's files behind "kalven-tool check": each finds problems and
// notes them with file and line.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

// The problems found, in the order found. Line 0 stands for the file as a whole.
struct Problems {
    std::vector<std::string> lines;  // "FILE:LINE: message"

    void Add(const std::string& file, int line, const char* fmt, ...) __attribute__((format(printf, 4, 5)));
    void AddLine(const std::string& text) { lines.push_back(text); }
};

// What the course list says about the course.
struct LevelsEntry {
    bool found = false;
    int line = 0;       // line of its file name
    uint32_t seed = 0;
};

// Called by check: the course's record in "levels", read as the game reads the list.
LevelsEntry CheckLevels(const std::string& course, Problems& out);
// Called by check: the height-transformation file. True when the game can generate
// from it (it opens).
bool CheckTrn(const std::string& file, Problems& out);
// Called by check for COLORS and the course's colour file.
void CheckColors(const std::string& file, Problems& out);
// Called by check: the shape library, then the course's objects and gates; the terrain
// must have been generated when `haveTerrain` is set (ground tests).
void CheckWorld(const std::string& objFile, bool haveTerrain, Problems& out);
