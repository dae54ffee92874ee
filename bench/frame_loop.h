// One whole two-player frame as the flight loop makes it, on the flat test course: every
// object moves, the last page is shown through the scripted platform, both windows are
// drawn. Shared by BM_Frame and the browser build's frame benchmark (bench/web/), so both
// time the same work.
#pragma once

#include <vector>

#include "replay/flight_recorder.h"
#include "replay/ghost.h"
#include "platform/scripted/scripted_platform.h"

class CPlayer;

class CFrameLoop {
public:
    // Starts a flight of the test course in directory dir; false when it is missing.
    // recorded: with the flight recorder listening, as in every normal flight. ghosts:
    // that many ghosts (in their three colours) just ahead of the gliders; splits: the split
    // times shown, the gates passed again every lap of the stretch.
    bool Start(const char* dir, bool recorded, int ghosts = 0, bool splits = false);
    void Frame();
    void Stop();

private:
    ScriptedPlatform m_platform;
    CFlightRecorder m_recorder;
    CPlayer* m_one = nullptr;
    CPlayer* m_two = nullptr;
    int m_page = 0;
    bool m_splits = false;
    std::vector<CGhostTrack> m_tracks;
};
