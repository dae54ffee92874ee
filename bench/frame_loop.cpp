/*
 * Sets up a two-glider flight on a scripted clock, then advances it one frame per call. Start must
 * succeed before Frame, which uses the two players it creates. Each Frame moves the objects, shows
 * the page drawn by the call before, and draws both windows into the next of four pages.
 */
#include "bench/frame_loop.h"

#include <unistd.h>

#include "handler/kbdhandler.h"
#include "main/game.h"
#include "main/globals.h"
#include "main/levels.h"
#include "object/player.h"
#include "object/splits.h"
#include "object/world.h"
#include "platform/null_platform.h"
#include "platform/output.h"
#include "vga/vga.h"
#include "voxel/map.h"

bool CFrameLoop::Start(const char* dir, bool recorded, int ghosts, bool splits)
{
    m_platform.clockStep = 19886;  // a sixtieth of a second per clock reading
    pPlatform = &m_platform;
    consoleSilent = true;
    if (chdir(dir) != 0)
        return false;
    InitializeGame();
    pHandler[0] = keyhandler;
    pHandler[1] = keyhandler2;
    playlevelname = levfnames[0];
    playlevelrandom = levrandom[0];
    StartFlight();
    if (recorded)
        m_recorder.Start();
    // Map heights count 1024 to a world unit: ground at 2048 gives h = 12.
    const float h = static_cast<float>(GetMapHeight(0, 0) / 1024.0) + 10.0f;
    m_one = new CPlayer(pHandler[0], GetBRep("glider1"), CVector(2.5f, 0, h), 79, 81);
    AddObject(m_one);
    m_two = new CPlayer(pHandler[1], GetBRep("glider2"), CVector(-2.5f, 0, h), 79, 0);
    AddObject(m_two);
    m_one->m_nWantedVel = m_two->m_nWantedVel = 20;  // cruising toward the gates
    m_tracks.assign(static_cast<size_t>(ghosts), CGhostTrack{});
    for (int g = 0; g < ghosts; ++g) {
        m_tracks[g].slot = g & 1;
        // Flight runs toward negative Y, so -12 is ahead; three ghosts get X -3, 0 and 3.
        m_tracks[g].samples = {{0.0f, 3.0f * static_cast<float>(g - 1), -12.0f, h, 0.0f, 0.0f}};
        AddObject(new CGhost(m_tracks[g], g));
    }
    m_splits = splits;
    splitBoard.Reset();
    splitBoard.shown = splits;
    splitBoard.reference = {{1, 1.0f}, {2, 2.0f}, {3, 3.0f}};
    return true;
}

void CFrameLoop::Frame()
{
    MoveAllObject();
    SetVisiblePage(m_page);
    // Wraps 3 to 0, so drawing never touches the page just made visible.
    m_page = (m_page + 1) & 3;
    m_one->DrawWindow(m_page);
    m_two->DrawWindow(m_page);
    m_platform.shownPages.clear();
    // Only the first glider is tested, but both go back together, keeping X and height.
    if (m_one->m_vPosition.Y < -35) {  // fly the same stretch again and again
        m_one->m_vPosition.Y = m_two->m_vPosition.Y = 0;
        if (m_splits) {  // and its gates: a split to show each lap
            m_one->goal = m_two->goal = nullptr;
            m_one->FindNextGoal();
            m_two->FindNextGoal();
        }
    }
}

void CFrameLoop::Stop()
{
    m_recorder.Stop();
    splitBoard.shown = false;
    StopFlight();
    pHandler[1] = nullptr;
    consoleSilent = false;
    // m_platform dies with this object, so the global must stop pointing at it.
    pPlatform = &nullPlatform;
}
