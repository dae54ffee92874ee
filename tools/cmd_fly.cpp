// kalven-tool fly: a headless flight of the autopilot through a course.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "object/player.h"
#include "object/world.h"
#include "platform/null_platform.h"
#include "timer/timer.h"
#include "tools/args.h"
#include "tools/autopilot.h"
#include "platform/scripted/scripted_platform.h"
#include "tools/course.h"
#include "image/png.h"
#include "tools/place.h"
#include "tools/tool.h"
#include "tools/topview.h"
#include "vga/vga.h"
#include "voxel/map.h"

namespace {

// Flies one or two gliders on a simulated clock and prints what became of them. Each pass of the
// loop in RunFly sets the clock, notes where the gliders are, moves all objects, draws the windows
// and then calls Report for each glider. Report sees a passed gate by comparing the player's goal
// with the one kept from the frame before. What it stores in Run decides when the loop ends, what
// the summary says and how DrawTrack draws the picture.
constexpr const char* NAME = "fly";
// Timer stamps per second. It turns the flight's seconds into the stamps that the platform's clock
// hands out.
constexpr double PIT_HZ = 1193181.667;

// What became of one glider.
struct Run {
    // Borrowed from MakePlayers and not freed here.
    CPlayer* player = nullptr;
    // MakePlayers is given this member's address, so a Run must stay where it is during the
    // flight; RunFly keeps them in a fixed array.
    CAutopilot pilot;
    const CGoal* last = nullptr;  // its gate after the previous frame
    bool finished = false, crashed = false;
    bool crashedFirst = false;    // crashed before the finish
    std::string label;            // "" with one player, "player N: " with two
    CVector before;               // where the last frame's step began
    float lowest = 1e9f;          // its least height over the ground since the last gate
    std::string since = "the start";
    std::vector<CVector> track;   // where each frame left it, for --track
};

// Where the step a -> b crossed the vertical plane of the gate's opening: the point's
// distance from the opening's centre.
double MissDistance(const CGoal& g, const CVector& a, const CVector& b)
{
    const CVector p = g.m_vTopLeft, q = g.m_vBottomRight;
    const double ex = p.X - q.X, ey = p.Y - q.Y;             // along the opening
    const double da = (a.X - q.X) * ey - (a.Y - q.Y) * ex;   // sides of the plane
    const double db = (b.X - q.X) * ey - (b.Y - q.Y) * ex;
    // The signs of da and db tell the side of the plane, and their ratio gives the point between:
    // da = 3 and db = -1 give t = 0.75. A step that stays on one side is clamped to its nearer
    // end, and one parallel to the plane uses its end point, which also avoids a division by zero.
    const double t = da != db ? std::clamp(da / (da - db), 0.0, 1.0) : 1.0;
    const double x = a.X + t * (b.X - a.X), y = a.Y + t * (b.Y - a.Y), z = a.Z + t * (b.Z - a.Z);
    return std::sqrt(std::pow(x - 0.5 * (p.X + q.X), 2) + std::pow(y - 0.5 * (p.Y + q.Y), 2) +
                     std::pow(z - 0.5 * (p.Z + q.Z), 2));
}

// Player one's track magenta, player two's orange: neither is a colour of the top view.
const Rgb TRACK[2] = {{255, 0, 255}, {255, 150, 0}};

// The track from frame to frame, a cross where it ended in a crash.
void DrawTrack(CCanvas& c, const TopView& v, const std::vector<CVector>& track, const Rgb& col, bool crashed)
{
    // Starts at 1 because each line needs the point before it. Pairs that Joins refuses leave a
    // gap instead of a line.
    for (size_t i = 1; i < track.size(); ++i)
        if (TopView::Joins(track[i - 1].X, track[i - 1].Y, track[i].X, track[i].Y))
            c.Line(v.X(track[i - 1].X), v.Y(track[i - 1].Y), v.X(track[i].X), v.Y(track[i].Y), col, v.scale);
    if (crashed && !track.empty()) {
        // The two strokes reach 4 units of the picture's scale to each side, so the cross keeps
        // its proportions at another scale.
        const int x = v.X(track.back().X), y = v.Y(track.back().Y), r = 4 * v.scale;
        c.Line(x - r, y - r, x + r, y + r, col, v.scale);
        c.Line(x - r, y + r, x + r, y - r, col, v.scale);
    }
}

// After each frame: the gate passed, the finish or the crash, once each.
void Report(Run& r)
{
    const CPlayer& p = *r.player;
    const float t = ElapsedTime(p.m_nFirstFrame, p.m_nLastFrame);
    // Comes before the gate test, so the frame that passes a gate still counts for the leg that
    // ends there. The reset below starts the next leg with the following frame.
    r.lowest = std::min(r.lowest, p.m_vPosition.Z - GroundAt(p.m_vPosition.X, p.m_vPosition.Y));
    // The goal changes when a gate is passed, and r.last is then the gate just flown. At the last
    // gate the goal becomes null, so the same call prints the gate and, further down, the finish.
    if (p.goal != r.last && r.last) {
        printf("%sgate %d%s passed at %.2f s, %.2f from the opening's centre; lowest %.2f over the ground since %s\n",
               r.label.c_str(), static_cast<int>(r.last->number), r.last->finish ? " (finish)" : "",
               static_cast<double>(t), MissDistance(*r.last, r.before, p.m_vPosition), static_cast<double>(r.lowest),
               r.since.c_str());
        r.lowest = 1e9f;
        r.since = "gate " + std::to_string(r.last->number);
    }
    r.last = p.goal;
    if (!r.finished && !p.goal) {
        r.finished = true;
        printf("%sfinished in %.2f s\n", r.label.c_str(), static_cast<double>(p.usedTime));
    }
    if (!r.crashed && p.crashed) {
        r.crashed = true;
        // The finish is tested above the crash, so a glider that does both in one frame counts as
        // finished first.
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
    // The defaults are text so that they go through the same parsing and range tests as values
    // given by the user.
    std::string stepArg = "0.0166666667", maxArg = "300", pilotArg = "careful", track, problem, course;
    CoursePlace place;
    if (!TakePlaceOptions(args, place, problem))
        return UsageError(NAME, problem);
    int players = 1;
    TakeOption(args, "--step", stepArg);
    TakeOption(args, "--max-seconds", maxArg);
    TakeOption(args, "--pilot", pilotArg);
    const bool haveTrack = TakeOption(args, "--track", track);
    if (!ParsePlayers(args, players, problem) ||
        !TakeCourseName(args, {"--step", "--max-seconds", "--players", "--pilot", "--track"}, course, problem))
        return UsageError(NAME, problem);
    float step = 0, maxSeconds = 0;
    // Written as a negated range so that a NaN, for which both comparisons are false, is refused
    // as well.
    if (!ParseFloat(stepArg, step) || !(step >= 0.001f && step <= 1.0f))
        return UsageError(NAME, "--step '" + stepArg + "' outside 0.001 to 1 (seconds)");
    if (!ParseFloat(maxArg, maxSeconds) || !(maxSeconds > 0.0f && maxSeconds <= 3000.0f))
        return UsageError(NAME, "--max-seconds '" + maxArg + "' outside 0 to 3000");
    PilotPace pace;
    if (pilotArg == "careful")
        pace = CAREFUL_PILOT;
    else if (pilotArg == "racing")
        pace = RACING_PILOT;
    else
        return UsageError(NAME, "--pilot '" + pilotArg + "' is neither careful nor racing");

    ScriptedPlatform clock;  // no screen, no keys; its clock moves only when the flight moves it
    // Puts the clock in place of the global platform and takes it out again on each return below.
    // It is declared after the clock and so destroyed before it, which keeps pPlatform from
    // pointing at a dead object.
    struct Installed {
        explicit Installed(CPlatform* p) { pPlatform = p; }
        ~Installed() { pPlatform = &nullPlatform; }
    } installed(&clock);
    if (!EnterCoursePlace(place, {&track}, problem)) {
        fprintf(stderr, "kalven-tool %s: %s\n", NAME, problem.c_str());
        return 1;
    }
    CourseInfo info;
    if (!LoadCourse(course, info))
        return 1;
    // The course from above, drawn before the gliders join the world.
    const TopView view;
    std::unique_ptr<CCanvas> picture;
    if (haveTrack) {
        picture = std::make_unique<CCanvas>(512 * view.scale, 512 * view.scale);
        DrawTopView(*picture, view);
    }
    Run runs[2];
    // Map heights are stored in 1024ths of a unit: a stored 20480 is a height of 20, and the
    // gliders then start at 30, ten units above the ground at 0,0.
    const float mh = static_cast<float>(GetMapHeight(0, 0) / 1024.0);
    const auto p = MakePlayers(players, {&runs[0].pilot, &runs[1].pilot}, 0, 0, mh + 10.0f, 0);
    if (!p[0])
        return 1;
    // The starting point goes in before the first move, so the track begins there and not where
    // the first frame ended.
    for (int i = 0; i < players && haveTrack; ++i)
        runs[i].track.push_back(p[i]->m_vPosition);
    for (int i = 0; i < players; ++i) {
        runs[i].player = p[i];
        // The pilots were handed to MakePlayers before any player existed, so the link back is
        // made here and must be in place before the first MoveAllObject.
        runs[i].pilot.m_pPlayer = p[i];
        runs[i].pilot.m_pace = pace;
        // Without this the first gate would go unreported, because Report prints only when r.last
        // is set.
        runs[i].last = p[i]->goal;
        if (players == 2)
            runs[i].label = "player " + std::to_string(i + 1) + ": ";
    }
    printf("course %s, seed %u, %d player%s, %s pilot, step %.4f s\n", info.name.c_str(), info.seed, players,
           players == 2 ? "s" : "", pilotArg.c_str(), static_cast<double>(step));

    // The frame of the flight loop, the clock advancing by one step each time.
    InitVga();
    const auto wallStart = std::chrono::steady_clock::now();
    long frames = 0;
    int page = 0;
    for (;;) {
        ++frames;
        // Worked out from the frame count and not by adding steps, so rounding does not build up:
        // at 1/60 s the third frame has stamp 59659, while three rounded steps of 19886 make
        // 59658. The limit of 3000 seconds is about 3.58 billion stamps, which still fits in 32
        // bits.
        clock.clock = static_cast<uint32_t>(std::llround(frames * static_cast<double>(step) * PIT_HZ));
        // Must come before MoveAllObject, which changes the positions; MissDistance needs both
        // ends of the step.
        for (int i = 0; i < players; ++i)
            runs[i].before = runs[i].player->m_vPosition;
        MoveAllObject();
        // Goes round the pages 1, 2, 3, 0.
        page = (page + 1) & 3;
        for (int i = 0; i < players; ++i)
            runs[i].player->DrawWindow(page);
        bool done = true;
        for (int i = 0; i < players; ++i) {
            const bool flying = !runs[i].finished && !runs[i].crashed;  // until the frame that ends it
            Report(runs[i]);
            if (haveTrack && flying)
                runs[i].track.push_back(runs[i].player->m_vPosition);
            // Report runs for a glider that is already done too, so a crash after the finish is
            // noted as long as the other one keeps flying.
            done = done && (runs[i].finished || runs[i].crashed);
        }
        // Measures flight time, not time on the wall: 300 seconds at 1/60 s are 18000 frames,
        // however fast they are drawn.
        if (done || frames * static_cast<double>(step) >= maxSeconds)
            break;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    bool ok = true;
    for (int i = 0; i < players; ++i) {
        const Run& r = runs[i];
        if (!r.finished && !r.crashed) {
            // The goal can be read here because Report marks a glider without one as finished.
            printf("%snot finished after %.0f s, next gate %d\n", r.label.c_str(), static_cast<double>(maxSeconds),
                   static_cast<int>(r.player->goal->number));
        }
        // A crash after the finish does not spoil the result; running out of time does.
        ok = ok && r.finished && !r.crashedFirst;
    }
    printf("%s\n", ok ? "course finished" : "course not finished");
    printf("%ld frames in %.2f s: %.0f frames per second\n", frames, wall, wall > 0 ? frames / wall : 0.0);
    // The drawing below works from the positions copied into the tracks and no longer touches the
    // players.
    RemoveAllObject();
    if (haveTrack) {
        // Takes crashedFirst and not crashed: a track stops growing at the finish, so a later
        // crash has no point on it.
        for (int i = 0; i < players; ++i)
            DrawTrack(*picture, view, runs[i].track, TRACK[i], runs[i].crashedFirst);
        // A picture that cannot be written makes the status 1 even when the course was finished.
        if (!WritePng(track, picture->width, picture->height, picture->rgb))
            return 1;
        printf("wrote %s\n", track.c_str());
    }
    return ok ? 0 : 1;
}

const ToolCommand flyCommand(
    "fly", "fly COURSE [--players 1|2] [--pilot careful|racing] [--track FILE.png] [--step S] [--max-seconds N]"
    " [--game-dir DIR] [--data-dir DIR]",
    "In a data directory: flies COURSE headless as a flight does (the real flight model and\n"
    "gate test, every window drawn every frame) with an autopilot steering each glider\n"
    "through its next gate: the careful pilot (the default) cruises at 30 units a second and\n"
    "gives a safe reference time, the racing one at up to 60 a fast one. The clock advances\n"
    "S seconds a frame (default 1/60). Prints each gate passed with the race time, how far\n"
    "from the opening's centre the glider went through, and the lowest it flew over the\n"
    "ground on the leg before the gate; then the finish time the hall of fame would record\n"
    "(that of the frame before the last gate), the result, and the frames drawn per second\n"
    "(wall clock). Stops when every glider has finished or crashed, or after N seconds of\n"
    "flight (default 300). --track FILE.png draws the flown track on the top view that\n"
    "preview draws (player one magenta, player two orange, a cross where a glider crashed).\n"
    "Exit status 0 only when every glider finished without crashing first.",
    RunFly);

}  // namespace
