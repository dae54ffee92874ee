// The checks of a course's files behind "kalven-tool check": each finds problems and
// notes them with file and line.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "object/vector.h"

class CBRep;
class CGoal;

// The problems found, in the order found. Line 0 stands for the file as a whole. Only
// the first MAX_SHOWN_PER_FILE of each file are kept as text; the rest are counted.
struct Problems {
    static constexpr int MAX_SHOWN_PER_FILE = 200;

    std::vector<std::string> lines;  // "FILE:LINE: message"
    size_t count = 0;                // every problem, kept or not
    std::map<std::string, int> perFile;

    std::vector<std::string> warnings;  // "FILE:LINE: warning: message", of --strict

    void Add(const std::string& file, int line, const char* fmt, ...) __attribute__((format(printf, 4, 5)));
    // text is "FILE:LINE: message" already.
    void AddLine(const std::string& text);
    // "FILE: N more problems not shown" for each file past the limit.
    std::vector<std::string> Hidden() const;
    void Warn(const std::string& file, int line, const char* fmt, ...) __attribute__((format(printf, 4, 5)));
};

// Where the gliders start: 10 units over the ground at the origin, flying north; with two
// players, player one 2.5 units east of it and player two 2.5 units west.
struct StartPoint {
    float x;
    const char* who;  // "player one's start in one-player flights"
};
extern const StartPoint START_POINTS[3];

// What the course list says about the course.
struct LevelsEntry {
    bool found = false;
    int line = 0;       // line of its file name
    int record = 0;     // its place in the list, from 1
    uint32_t seed = 0;
};

// Called by check: the course's record in the course list `file` ("levels"), read as the
// game reads the list.
LevelsEntry CheckLevels(const std::string& file, const std::string& course, Problems& out);
// Called by check: the height-transformation file. True when the game can generate
// from it (it opens).
bool CheckTrn(const std::string& file, Problems& out);
// Called by check for COLORS and the course's colour file.
void CheckColors(const std::string& file, Problems& out);
// A gate of the course as the game made it, with the object block it came from.
struct CheckedGate {
    int line = 0;                  // of the block's USE line
    const CGoal* goal = nullptr;   // in the game's gate list
    const CBRep* shape = nullptr;
    CVector pos;
    CMatrix sys;
};

// Called by check: the shape library `library` (OBJECTS), then the course's objects and
// gates; the terrain must have been generated when `haveTerrain` is set (ground tests).
// The gates found are left in `gates`, in file order, for the strict rules; they live
// until RemoveAllObject.
void CheckWorld(const std::string& library, const std::string& objFile, bool haveTerrain, Problems& out,
                std::vector<CheckedGate>& gates);

// Called by check: a start position whose ground lies above the start height crashes
// its glider in the first frame.
void CheckStart(const std::string& trn, Problems& out);
// Called by check --strict, after CheckWorld and CheckStart: the course guide's rules
// for a course that flies well, each broken one noted as a warning.
void CheckStrict(const std::string& trnFile, const std::string& objFile, bool haveTerrain,
                 const std::vector<CheckedGate>& gates, Problems& out);
