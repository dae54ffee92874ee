/*
 * Brings a course into memory for the tool's commands: its record is looked up by name, then
 * shapes, colours and terrain are loaded, and ground queries and players work on the result. Much
 * of that result sits in globals shared with the game code, so the functions pass little between
 * them and depend on call order. The palette and ground functions check nothing themselves and
 * need a load first.
 */
#include "tools/course.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "gen/generate.h"
#include "letter/letter.h"
#include "main/colors.h"
#include "main/levels.h"
#include "object/brep.h"
#include "object/player.h"
#include "object/world.h"
#include "object/worldfile.h"
#include "platform/files.h"
#include "platform/output.h"
#include "tools/check.h"
#include "tools/place.h"
#include "tools/tool.h"
#include "voxel/map.h"
#include "voxel/tables.h"

bool FindCourse(const std::string& name, CourseInfo& info)
{
    ReadCourseLists();
    // The comparison is exact, case included, and the first match wins. On a miss `info` keeps
    // whatever it held.
    for (int i = 0; i < levels; ++i) {
        if (name == levfnames[i]) {
            info.index = i;
            info.name = levfnames[i];
            info.title = levnames[i];
            info.seed = levrandom[i];
            return true;
        }
    }
    // Listed past the records the game reads, it is as good as missing: say so as check does.
    Problems ignored;
    // This second look at the list only picks the message: a record numbered MAXLEVELS + 1 or
    // higher was found but is out of reach, anything else counts as not listed.
    const LevelsEntry entry = CheckLevels(CourseListPath(name), name, ignored);
    if (entry.found && entry.record > MAXLEVELS)
        fprintf(stderr, "course '%s' is record %d of the course list \"levels\" (line %d): the game reads only the "
                "first %d\n", name.c_str(), entry.record, entry.line, MAXLEVELS);
    else
        fprintf(stderr, "course '%s' is not in %s\n", name.c_str(), CourseListsText().c_str());
    return false;
}

namespace {

// The generator ends the program on a missing file; the tool says so first instead.
bool TrnOpens(const std::string& trn)
{
    if (OpenDataFile(trn.c_str()))
        return true;
    fprintf(stderr, "the course's height-transformation file %s %s\n", trn.c_str(), OpenFailureText().c_str());
    return false;
}

}  // namespace

bool LoadCourse(const std::string& name, CourseInfo& info)
{
    // As InitializeGame, then StartFlight on a course not flown before.
    ReadWholeFileOrExit("OBJECTS");
    if (!FindCourse(name, info))
        return false;
    readcolors("COLORS");
    InitLetters();

    const std::string trn = info.name + ".TRN";
    if (!TrnOpens(trn))
        return false;
    // Saved and put back rather than simply cleared, so a caller that had already silenced the
    // console keeps it silent.
    const bool wasSilent = consoleSilent;
    consoleSilent = true;
    InitLandscapeGlobals(160);
    consoleSilent = wasSilent;
    ReadWholeFileOrExit((info.name + ".OBJ").c_str());
    readcolors((info.name + ".COL").c_str());
    // GenerateCourse tests the .TRN file again because it can also be called without LoadCourse.
    return GenerateCourse(info);
}

bool GenerateCourse(const CourseInfo& info)
{
    const std::string trn = info.name + ".TRN";
    if (!TrnOpens(trn))
        return false;
    const bool wasSilent = consoleSilent;
    consoleSilent = true;
    generate(trn.c_str(), info.seed);
    consoleSilent = wasSilent;
    return true;
}

std::array<std::array<uint8_t, 3>, 256> FlightPalette()
{
    std::array<std::array<uint8_t, 3>, 256> rgb{};
    // Column 0 of a colour entry is skipped; red, green and blue are columns 1 to 3.
    for (int i = 0; i < 256; ++i)
        rgb[i] = {colors[i][1], colors[i][2], colors[i][3]};
    rgb[255] = {30, 65, 110};  // the sky, whatever the colour files say
    return rgb;
}

long GroundCell(float x, float y)
{
    return GetGroundCell(x, y);
}

float GroundAt(float x, float y)
{
    // 1024 cell units make one unit of height: a cell of 51200 gives 50.0, and whatever the low
    // ten bits hold shows up as a fraction below 1.
    return static_cast<float>(GroundCell(x, y) / 1024.0);
}

std::array<CPlayer*, 2> MakePlayers(int players, const std::array<CHandler*, 2>& handlers,
                                    float x, float y, float z, float heading)
{
    CBRep* br1 = GetBRep("glider1");
    CBRep* br2 = GetBRep("glider2");
    // Both shapes are required even for one player. With both missing, the message names
    // "glider1".
    if (!br1 || !br2) {
        fprintf(stderr, "the shape library OBJECTS lacks \"%s\": no flight takes place\n",
                br1 ? "glider2" : "glider1");
        return {nullptr, nullptr};
    }
    // The factor is 2 pi / 2560, so a full turn is 2560 heading units: heading 0 puts right at (1,
    // 0), heading 640 at (0, 1).
    const double a = heading * 0.002454369260617026;
    const float rx = static_cast<float>(std::cos(a)), ry = static_cast<float>(std::sin(a));  // right
    std::array<CPlayer*, 2> p{};
    if (players == 2) {
        // Slot 0 first, so slot 1 heads the world list, as in the flight loop.
        p[0] = new CPlayer(handlers[0], br1, CVector(x + 2.5f * rx, y + 2.5f * ry, z), 79, 81);
        AddObject(p[0]);
        p[1] = new CPlayer(handlers[1], br2, CVector(x - 2.5f * rx, y - 2.5f * ry, z), 79, 0);
        AddObject(p[1]);
    } else {
        p[0] = new CPlayer(handlers[0], br1, CVector(x, y, z), 160, 0);
        AddObject(p[0]);
    }
    return p;
}
