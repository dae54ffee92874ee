// kalven-tool shot: the player's window at a chosen place, exactly as the flight draws it.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "handler/handler.h"
#include "object/player.h"
#include "object/world.h"
#include "tools/args.h"
#include "tools/course.h"
#include "image/png.h"
#include "tools/place.h"
#include "tools/tool.h"
#include "vga/vga.h"
#include "voxel/detail_render.h"
#include "voxel/detail_tables.h"

namespace {

// Renders a single still of the player's window. RunShot checks the options, loads the course,
// sets the detail, and only then makes the gliders at the chosen place. They are turned to the
// wanted heading and bank, drawn into one video page, and that page is read back and written as a
// PNG with the flight's palette. Detail, course objects and video pages are state outside this
// function, so the order of these steps matters.
constexpr const char* NAME = "shot";
constexpr float MAX_ROLL = 0.2618f;  // the flight model's bank limit, pi / 12, rounded up

int RunShot(const ToolArgs& argsIn)
{
    ToolArgs args = argsIn;
    std::string at, headingArg, rollArg = "0", out, problem, course;
    CoursePlace place;
    if (!TakePlaceOptions(args, place, problem))
        return UsageError(NAME, problem);
    // These values stand when the options are absent: one player, plain resolution, the usual view
    // distance.
    int players = 1, detail = 1, viewDistance = VIEW_DISTANCE;
    const bool haveAt = TakeOption(args, "--at", at);
    const bool haveHeading = TakeOption(args, "--heading", headingArg);
    TakeOption(args, "--roll", rollArg);
    const bool haveOut = TakeOption(args, "-o", out);
    // The chain stops at the first failure, so problem holds that one's message. The course name
    // comes last, after the options have had their turn.
    if (!ParsePlayers(args, players, problem) || !ParseDetail(args, detail, viewDistance, problem) ||
        !TakeCourseName(args, {"--at", "--heading", "--roll", "--players", "--detail", "--view-distance", "-o"},
                        course, problem))
        return UsageError(NAME, problem);
    if (!haveAt)
        return UsageError(NAME, "missing --at X,Y,Z");
    if (!haveHeading)
        return UsageError(NAME, "missing --heading H");
    if (!haveOut)
        return UsageError(NAME, "missing -o FILE.png");
    float pos[3], heading = 0, roll = 0;
    if (!ParseFloatList(at, 3, pos))
        return UsageError(NAME, "bad --at '" + at + "' (X,Y,Z in world units)");
    if (std::fabs(pos[0]) > 1.0e6f || std::fabs(pos[1]) > 1.0e6f || std::fabs(pos[2]) > 4000.0f)
        return UsageError(NAME, "--at '" + at + "' too far out (|X|, |Y| up to 1000000, |Z| up to 4000)");
    // Written as a negated range on purpose: a NaN fails every comparison and is therefore
    // refused, which heading < 0 || heading > 2560 would let through. The roll check works the
    // same way.
    if (!ParseFloat(headingArg, heading) || !(heading >= 0.0f && heading <= 2560.0f))
        return UsageError(NAME, "--heading '" + headingArg + "' outside 0 to 2560");
    if (!ParseFloat(rollArg, roll) || !(std::fabs(roll) <= MAX_ROLL))
        return UsageError(NAME, "--roll '" + rollArg + "' outside -0.2618 to 0.2618 (radians)");

    if (!EnterCoursePlace(place, {&out}, problem)) {
        fprintf(stderr, "kalven-tool %s: %s\n", NAME, problem.c_str());
        return 1;
    }
    CourseInfo info;
    if (!LoadCourse(course, info))
        return 1;
    // No glider is ever there; the picture is drawn all the same.
    const float ground = GroundAt(pos[0], pos[1]);
    // Both height checks only warn: an eye at 72.5 gets the ceiling message and its picture all
    // the same. An eye under the ground gets only the first warning, even above 70.
    if (pos[2] < ground)
        fprintf(stderr, "kalven-tool shot: warning: the eye at height %.2f is under the ground (%.2f there): a glider "
                "would have crashed\n", static_cast<double>(pos[2]), static_cast<double>(ground));
    else if (pos[2] > 70.0f)
        fprintf(stderr, "kalven-tool shot: warning: the eye at height %.2f is above the ceiling at 70, where no "
                "glider flies\n", static_cast<double>(pos[2]));
    SetDetail(detail, viewDistance);  // before the gliders, whose windows follow it
    // Handlers that never steer: the gliders are only placed, not moved.
    CHandler still[2];
    // Addresses of both handlers are passed even for one player. They are locals, so the gliders
    // must be gone before RunShot returns.
    const auto p = MakePlayers(players, {&still[0], &still[1]}, pos[0], pos[1], pos[2], heading);
    if (!p[0])
        return 1;
    for (CPlayer* player : p) {
        // Entries of p can be null, so each is tested here and again before drawing.
        if (!player)
            continue;
        player->m_nHeading = heading;
        player->m_nRoll = roll;
        // Takes no arguments and so has to come after heading and roll are stored. MakePlayers was
        // given no roll at all.
        player->SetOrientation();
    }

    InitVga();  // all pages 0, as the flight starts
    const int page = 1;
    for (CPlayer* player : p)
        if (player)
            player->DrawWindow(page);
    // One palette index for each pixel: 64000 bytes at 320 x 200, 1024000 at detail 4. The size is
    // asked for after SetDetail, which the page follows.
    std::vector<uint8_t> picture(static_cast<size_t>(PageWidth()) * PageHeight());
    ReadPageLinear(page, picture.data());
    // The outcome is kept until the objects are removed, so a failed write cleans up too.
    const bool ok = WriteIndexedPng(out, PageWidth(), PageHeight(), picture, FlightPalette());
    RemoveAllObject();
    return ok ? 0 : 1;
}

const ToolCommand shotCommand(
    "shot",
    "shot COURSE --at X,Y,Z --heading H [--roll R] [--players 1|2] [--detail N] [--view-distance D] -o FILE.png"
    " [--game-dir DIR] [--data-dir DIR]",
    "In a data directory: loads COURSE as a flight start does and writes the player's window\n"
    "at X,Y,Z (world units) with heading H (angle units, 0 to 2560; 0 flies toward -Y, 640\n"
    "toward +X) and bank R (radians, up to 0.2618 either way) exactly as the flight draws it:\n"
    "landscape, objects and instruments, the race clock at 0. The PNG is 320 x 200 in the\n"
    "course's palette (entry 255, the sky, is 30,65,110). --players 2 draws the two half\n"
    "windows of a two-player flight, player one 2.5 units to the right of X,Y (right half),\n"
    "player two 2.5 units to the left (left half). --detail N (1, 2, 4 or 8) draws the\n"
    "picture at N times the resolution, 320N x 200N, as the game's --detail does; with it,\n"
    "--view-distance D (150 to 400 cells, default 150) lets the landscape reach further.",
    RunShot);

}  // namespace
