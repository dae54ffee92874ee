// kalven-tool fly: a headless flight of the autopilot through a course.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#include "object/player.h"
#include "object/world.h"
#include "timer/timer.h"
#include "tools/args.h"
#include "tools/autopilot.h"
#include "platform/scripted/scripted_platform.h"
#include "tools/course.h"
#include "tools/tool.h"
#include "vga/vga.h"
#include "voxel/map.h"

namespace {

constexpr const char* NAME = "fly";
constexpr double PIT_HZ = 1193181.667;

// What became of one glider.
struct Run {
    CPlayer* player = nullptr;
    CAutopilot pilot;
    const CGoal* last = nullptr;  // its gate after the previous frame
    bool finished = false, crashed = false;
    bool crashedFirst = false;    // crashed before the finish
    std::string label;            // "" with one player, "player N: " with two
};

void Report(Run& r)
{
    const CPlayer& p = *r.player;
    const float t = ElapsedTime(p.m_nFirstFrame, p.m_nLastFrame);
    if (p.goal != r.last && r.last) {
        printf("%sgate %d%s passed at %.2f s\n", r.label.c_str(), static_cast<int>(r.last->number),
               r.last->finish ? " (finish)" : "", static_cast<double>(t));
    }
    r.last = p.goal;
    if (!r.finished && !p.goal) {
        r.finished = true;
        printf("%sfinished in %.2f s\n", r.label.c_str(), static_cast<double>(p.usedTime));
    }
    if (!r.crashed && p.crashed) {
        r.crashed = true;
        r.crashedFirst = !r.finished;
        printf("%scrashed at %.2f s at %.1f,%.1f,%.1f (ground %.1f)%s\n", r.label.c_str(), static_cast<double>(t),
               static_cast<double>(p.m_vPosition.X), static_cast<double>(p.m_vPosition.Y),
               static_cast<double>(p.m_vPosition.Z), static_cast<double>(GroundAt(p.m_vPosition.X, p.m_vPosition.Y)),
               r.finished ? ", after the finish" : "");
    }
}

int RunFly(const ToolArgs& argsIn)
{
    ToolArgs args = argsIn;
    std::string stepArg = "0.0166666667", maxArg = "300", problem, course;
    int players = 1;
    TakeOption(args, "--step", stepArg);
    TakeOption(args, "--max-seconds", maxArg);
    if (!ParsePlayers(args, players, problem) ||
        !TakeCourseName(args, {"--step", "--max-seconds", "--players"}, course, problem))
        return UsageError(NAME, problem);
    float step = 0, maxSeconds = 0;
    if (!ParseFloat(stepArg, step) || !(step >= 0.001f && step <= 1.0f))
        return UsageError(NAME, "--step '" + stepArg + "' outside 0.001 to 1 (seconds)");
    if (!ParseFloat(maxArg, maxSeconds) || !(maxSeconds > 0.0f && maxSeconds <= 3000.0f))
        return UsageError(NAME, "--max-seconds '" + maxArg + "' outside 0 to 3000");

    ScriptedPlatform clock;  // no screen, no keys; its clock moves only when the flight moves it
    struct Installed {
        explicit Installed(CPlatform* p) { pPlatform = p; }
        ~Installed() { pPlatform = nullptr; }
    } installed(&clock);
    CourseInfo info;
    if (!LoadCourse(course, info))
        return 1;
    Run runs[2];
    const float mh = static_cast<float>(GetMapHeight(0, 0) / 1024.0);
    const auto p = MakePlayers(players, {&runs[0].pilot, &runs[1].pilot}, 0, 0, mh + 10.0f, 0);
    if (!p[0])
        return 1;
    for (int i = 0; i < players; ++i) {
        runs[i].player = p[i];
        runs[i].pilot.m_pPlayer = p[i];
        runs[i].last = p[i]->goal;
        if (players == 2)
            runs[i].label = "player " + std::to_string(i + 1) + ": ";
    }
    printf("course %s, seed %u, %d player%s, step %.4f s\n", info.name.c_str(), info.seed, players,
           players == 2 ? "s" : "", static_cast<double>(step));

    // The frame of the flight loop, the clock advancing by one step each time.
    InitVga();
    const auto wallStart = std::chrono::steady_clock::now();
    long frames = 0;
    int page = 0;
    for (;;) {
        ++frames;
        clock.clock = static_cast<uint32_t>(std::llround(frames * static_cast<double>(step) * PIT_HZ));
        MoveAllObject();
        page = (page + 1) & 3;
        for (int i = 0; i < players; ++i)
            runs[i].player->DrawWindow(page);
        bool done = true;
        for (int i = 0; i < players; ++i) {
            Report(runs[i]);
            done = done && (runs[i].finished || runs[i].crashed);
        }
        if (done || frames * static_cast<double>(step) >= maxSeconds)
            break;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    bool ok = true;
    for (int i = 0; i < players; ++i) {
        const Run& r = runs[i];
        if (!r.finished && !r.crashed) {
            printf("%snot finished after %.0f s, next gate %d\n", r.label.c_str(), static_cast<double>(maxSeconds),
                   static_cast<int>(r.player->goal->number));
        }
        ok = ok && r.finished && !r.crashedFirst;
    }
    printf("%s\n", ok ? "course finished" : "course not finished");
    printf("%ld frames in %.2f s: %.0f frames per second\n", frames, wall, wall > 0 ? frames / wall : 0.0);
    RemoveAllObject();
    return ok ? 0 : 1;
}

const ToolCommand flyCommand(
    "fly", "fly COURSE [--players 1|2] [--step S] [--max-seconds N]",
    "In a data directory: flies COURSE headless as a flight does (the real flight model and\n"
    "gate test, every window drawn every frame) with an autopilot steering each glider\n"
    "through its next gate. The clock advances S seconds a frame (default 1/60). Prints each\n"
    "gate passed with the race time, the finish time the hall of fame would record (that of\n"
    "the frame before the last gate), the result, and the frames drawn per second (wall\n"
    "clock). Stops when every glider has finished or crashed, or after N seconds of flight\n"
    "(default 300). Exit status 0 only when every glider finished without crashing first.",
    RunFly);

}  // namespace
