/*
 * Turns a recorded flight into a path that a drawn object can follow. PrepareGhost resolves a
 * choice to a recording, has LoadGhost check it and FlyTrack fly it again headless, which fills a
 * CGhostTrack with timed samples and passed gates. CGhost then picks a sample by the running
 * flight's race time at each Move. It refers to the track without copying it, so the track must
 * outlive the object.
 */
#include "replay/ghost.h"

#include <sys/stat.h>

#include <cstdio>

#include "main/globals.h"
#include "main/options.h"
#include "object/player.h"
#include "platform/platform.h"
#include "replay/flight_replay.h"
#include "replay/replays.h"
#include "timer/timer.h"

namespace {

// The red of the first glider's body, and the yellow of the third ghost.
constexpr int32_t RED_RAMP = 5, YELLOW_RAMP = 160;

// Anything under the name is read as every recording is (a FIFO or a device is refused
// unopened); nothing there is nothing recorded.
bool Exists(const std::string& path)
{
    struct stat st {};
    // lstat does not follow links, so a dangling link counts as present and goes on to the reader.
    return lstat(path.c_str(), &st) == 0;
}

}  // namespace

std::string OnlineGhostPath(const std::string& course)
{
    return std::string(ONLINE_GHOSTS_DIR) + "/" + course + ".flight";
}

std::string GhostRecordingPath(const std::string& choice, const std::string& course)
{
    if (choice == "best")
        return ReplayPath(course, 1);
    if (choice == ONLINE_GHOST)
        return OnlineGhostPath(course);
    // Entry 3 gives the course name followed by "-03.flight"; std::stoi throws on text that starts
    // with no number, so such text must count as a file.
    if (!GhostIsFile(choice))
        return ReplayPath(course, std::stoi(choice));
    return choice;
}

bool LoadGhost(const std::string& choice, const std::string& course, CFlightRecording& rec, std::string& problem)
{
    problem.clear();
    const std::string path = GhostRecordingPath(choice, course);
    if (!Exists(path)) {
        if (choice == ONLINE_GHOST)
            problem = course + " has no online record here yet (" + path + "): it is fetched when the game starts";
        else if (choice != "best")
            problem = GhostIsFile(choice) ? path + ": no such recording"
                                                : "entry " + choice + " of " + course +
                                                      "'s hall of fame has no recording (" + path + ")";
        return false;
    }
    if (!rec.Read(path, problem))
        return false;
    // Tested apart from the files below, which are those of the course the recording names, not of
    // the one wanted here.
    if (rec.course != course) {
        problem = path + ": a flight on " + rec.course + ", not on " + course;
        return false;
    }
    if (!CheckRecordedCourse(rec, problem)) {
        problem = path + ": " + problem;
        return false;
    }
    return true;
}

void FlyTrack(const CFlightRecording& rec, CGhostTrack& track, int slot)
{
    track = CGhostTrack{};
    // The caller's slot wins, then the one stored with a hall of fame entry, then slot 0 unless
    // nobody flew it.
    track.slot = slot >= 0              ? slot
                 : rec.entrySlot >= 0   ? rec.entrySlot
                 : rec.controls[0].kind == CSlotControl::NOBODY ? 1
                                                                 : 0;
    CReplayPlatform replay(rec, nullptr);
    replay.console = pPlatform;
    int32_t goal = 0;
    bool started = false;
    replay.onFrame = [&](uint32_t, int) {
        const CPlayer* p = SlotPlayer(track.slot);
        if (!p)
            return false;
        const float t = ElapsedTime(p->m_nFirstFrame, replay.lastStamp);
        track.Add({t, p->m_vPosition.X, p->m_vPosition.Y, p->m_vPosition.Z, p->m_nHeading, p->m_nRoll});
        const int32_t now = p->goal ? p->goal->number : -1;
        // A changed goal means the previous one was passed: goals 1, 1, 2 record gate 1 on the
        // third frame, and -1 after the last gate records that one too. The first frame only sets
        // the starting goal.
        if (started && now != goal)
            track.passes.push_back({goal, SplitPassTime(*p)});
        goal = now;
        started = true;
        return false;
    };
    FlyRecording(rec, replay);
}

bool PrepareGhost(const std::string& choice, CGhostTrack& track)
{
    track = CGhostTrack{};
    if (!playlevelname)
        return false;
    CFlightRecording rec;
    std::string problem;
    if (!LoadGhost(choice, playlevelname, rec, problem)) {
        if (!problem.empty())
            fprintf(stderr, "kalven: no ghost: %s\n", problem.c_str());
        return false;
    }
    FlyTrack(rec, track);
    // Without a single sample there was no glider in that slot, so there is nothing to show.
    return !track.samples.empty();
}

void CGhostTrack::Add(const Sample& s)
{
    if (m_frame++ % m_stride != 0)
        return;
    if (samples.size() == MAX_GHOST_SAMPLES) {
        // Copying forwards in place works because the source index 2 * i is never behind the
        // target. Frames 0, 1, 2, 3 become 0, 2.
        for (size_t i = 0; i < MAX_GHOST_SAMPLES / 2; ++i)
            samples[i] = samples[2 * i];
        samples.resize(MAX_GHOST_SAMPLES / 2);
        m_stride *= 2;
        // m_frame already counts this frame, hence the -1. At the first thinning this is frame
        // 1048576, which fits the new stride of 2 and is kept.
        if ((m_frame - 1) % m_stride != 0)
            return;
    }
    samples.push_back(s);
}

CGhost::CGhost(const CGhostTrack& track, int colour) : m_track(track)
{
    const bool own = colour == 0;
    // A slot 0 track gives glider1, glider2, glider1 for colours 0, 1, 2; a slot 1 track gives
    // glider2, glider1, glider1.
    const bool second = track.slot == 1 ? own : !own && colour == 1;
    brep = GetBRep(second ? "glider2" : "glider1");
    m_pCurLook = brep ? brep->m_pLookList : nullptr;
    if (m_pCurLook) {
        // Vertices of its own to project into, so that a ghost is projected once per window
        // rather than again for every other glider of its shape; the same outlines, for
        // the third ghost with the red parts yellow.
        const CLook& shape = *m_pCurLook;
        m_vertices.assign(shape.m_pVertList, shape.m_pVertList + shape.m_nVertNum);
        m_look.m_nVertNum = shape.m_nVertNum;
        m_look.m_pVertList = m_vertices.data();
        m_look.m_nPolyNum = shape.m_nPolyNum;
        m_look.m_pPolyList = shape.m_pPolyList;
        if (colour == 2) {
            // The outlines are shared with the other gliders of this shape, so the recolouring
            // works on a copy.
            m_polygons.assign(shape.m_pPolyList, shape.m_pPolyList + shape.m_nPolyNum);
            for (CPolygon& poly : m_polygons)
                if (poly.m_nColor == RED_RAMP)
                    poly.m_nColor = YELLOW_RAMP;
            m_look.m_pPolyList = m_polygons.data();
        }
        m_look.m_pLink = &m_look;
        m_pCurLook = &m_look;
    }
    Move();
}

void CGhost::Move()
{
    const auto& s = m_track.samples;
    if (s.empty())
        return;
    // The flight's race clock: its first player's, read by nobody else.
    const CPlayer* p = SlotPlayer(0);
    if (!p)
        p = SlotPlayer(1);
    const float t = p ? ElapsedTime(p->m_nFirstFrame, lastTimerStamp) : 0.0f;
    // Takes the latest sample not after t, without blending: with samples at 0.00, 0.05 and 0.10,
    // t = 0.07 shows the second. Past the end the ghost stays at its last sample.
    while (m_at + 1 < s.size() && s[m_at + 1].time <= t)
        ++m_at;
    const auto& at = s[m_at];
    m_vPosition = CVector(at.x, at.y, at.z);
    CMatrix inverse;
    GliderAxes(at.heading, at.roll, m_mSystem, inverse);
}
