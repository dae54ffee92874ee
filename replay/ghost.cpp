#include "replay/ghost.h"

#include <sys/stat.h>

#include <cstdio>

#include "replay/flight_replay.h"
#include "main/globals.h"
#include "replay/replays.h"
#include "object/brep.h"
#include "object/player.h"
#include "platform/platform.h"
#include "timer/timer.h"

bool PrepareGhost(CGhostTrack& track)
{
    track = CGhostTrack{};
    if (!playlevelname)
        return false;
    const std::string path = ReplayPath(playlevelname, 1);
    CFlightRecording rec;
    std::string error;
    // Nothing under that name: nothing recorded yet, a flight as usual. Anything else is
    // read as every recording is (a FIFO or a device is refused unopened).
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0)
        return false;
    if (!rec.Read(path, error) || !CheckRecordedCourse(rec, error)) {
        fprintf(stderr, "kalven: no ghost: %s\n", error.c_str());
        return false;
    }
    track.slot = rec.entrySlot >= 0 ? rec.entrySlot : 0;
    CReplayPlatform replay(rec, nullptr);
    replay.console = pPlatform;
    replay.onFrame = [&](uint32_t, int) {
        if (const CPlayer* p = SlotPlayer(track.slot))
            track.Add({ElapsedTime(p->m_nFirstFrame, replay.lastStamp), p->m_vPosition.X, p->m_vPosition.Y,
                       p->m_vPosition.Z, p->m_nHeading, p->m_nRoll});
        return false;
    };
    FlyRecording(rec, replay);
    return !track.samples.empty();
}

void CGhostTrack::Add(const Sample& s)
{
    if (m_frame++ % m_stride != 0)
        return;
    if (samples.size() == MAX_GHOST_SAMPLES) {
        for (size_t i = 0; i < MAX_GHOST_SAMPLES / 2; ++i)
            samples[i] = samples[2 * i];
        samples.resize(MAX_GHOST_SAMPLES / 2);
        m_stride *= 2;
        if ((m_frame - 1) % m_stride != 0)
            return;
    }
    samples.push_back(s);
}

CGhost::CGhost(const CGhostTrack& track) : m_track(track)
{
    brep = GetBRep(track.slot == 1 ? "glider2" : "glider1");
    m_pCurLook = brep ? brep->m_pLookList : nullptr;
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
    while (m_at + 1 < s.size() && s[m_at + 1].time <= t)
        ++m_at;
    const auto& at = s[m_at];
    m_vPosition = CVector(at.x, at.y, at.z);
    CMatrix inverse;
    GliderAxes(at.heading, at.roll, m_mSystem, inverse);
}
