/*
 * Runs one flight, from placing the gliders to storing the times of those who finished. Each pass
 * moves the objects, shows the page drawn in the pass before, then draws the next of four. The
 * results reach StopFlight and HighScores through savelevel, finished and fintime.
 */
#include "main/gameloop.h"

#include "handler/keyboard.h"
#include "main/editor.h"
#include "main/globals.h"
#include "main/help.h"
#include "object/player.h"
#include "object/world.h"
#include "platform/platform.h"
#include "vga/vga.h"
#include "voxel/map.h"

void GameLoop()
{
    int page = 0;
    // Cleared ahead of the early returns, so a flight that cannot start reports no save and no
    // finisher.
    savelevel = 0;
    actualbrep = nullptr;
    actualobject = nullptr;
    finished[1] = finished[0] = 0;

    CBRep* br1 = GetBRep("glider1");
    if (!br1)
        return;
    CBRep* br2 = GetBRep("glider2");
    if (!br2)
        return;
    // A map height of 20480 gives 20 here, and the gliders then start at 30.
    const float mh = static_cast<float>(static_cast<double>(GetMapHeight(0, 0)) / 1024.0);
    const float h = mh + 10.0f;

    CPlayer* Player[2] = {nullptr, nullptr};
    if (pHandler[0] && pHandler[1]) {
        Player[0] = new CPlayer(pHandler[0], br1, CVector(2.5f, 0, h), 79, 81);
        AddObject(Player[0]);
        Player[1] = new CPlayer(pHandler[1], br2, CVector(-2.5f, 0, h), 79, 0);
        AddObject(Player[1]);
    } else if (pHandler[0]) {
        Player[0] = new CPlayer(pHandler[0], br1, CVector(0, 0, h), 160, 0);
        AddObject(Player[0]);
    } else if (pHandler[1]) {
        Player[1] = new CPlayer(pHandler[1], br2, CVector(0, 0, h), 160, 0);
        AddObject(Player[1]);
    } else {
        return;
    }

    ClearHits();
    while (!HasPressed(1)) {
        MoveAllObject();
        SetVisiblePage(page);
        page = (page + 1) & 3;
        const bool draw = pPlatform->wantsPages;
        for (CPlayer* p : Player) {
            if (p && draw)
                p->DrawWindow(page);
            else if (p)
                p->RunRaceClock();
        }
        if (Player[0] && editing)
            DoEditing(Player[0]);
        if (editing && HasPressed(KEY_F1))
            ShowHelpDuringFlight(Player);
        // The key is asked for first, so a normal flight uses up the press as well.
        if (HasPressed(24) && editing) {
            savelevel = 1;
            break;
        }
    }

    for (int i = 0; i < 2; ++i) {
        // A null goal counts as finished; Esc before that leaves finished at 0, and HighScores
        // enters no time.
        if (Player[i] && !Player[i]->goal) {
            finished[i] = 1;
            fintime[i] = Player[i]->usedTime;
        }
    }
}
