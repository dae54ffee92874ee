#include "main/game.h"

#include <cstdio>
#include <string>

#include "gen/generate.h"
#include "handler/jstick.h"
#include "handler/kbdhandler.h"
#include "handler/keyboard.h"
#include "letter/letter.h"
#include "main/colors.h"
#include "main/console.h"
#include "main/flight_hooks.h"
#include "main/options.h"
#include "main/gameloop.h"
#include "main/globals.h"
#include "main/highscores.h"
#include "main/levels.h"
#include "main/menu.h"
#include "main/options.h"
#include "main/save_failure.h"
#include "object/world.h"
#include "object/worldfile.h"
#include "platform/output.h"
#include "timer/timer.h"
#include "vga/vga.h"
#include "voxel/detail_render.h"
#include "voxel/palette.h"
#include "voxel/tables.h"

char* oldlevelname = nullptr;

namespace {

// "%s.OBJ" and friends of the chosen course.
void CourseFile(char* out, size_t size, const char* ext)
{
    snprintf(out, size, "%s.%s", playlevelname, ext);
}

}  // namespace

void InitializeGame()
{
    // The handlers live for the whole run; nothing deletes them, so they are made once.
    if (!keyhandler) {
        joyhandler = new CJStickHandler("  Joystick 1", 0, nullptr);
        keyhandler2 = new CKbdHandler("  Keyboard 2", 1, joyhandler);
        keyhandler = new CKbdHandler("  Keyboard 1", 0, keyhandler2);
    }
    ReadWholeFileOrExit("OBJECTS");
    ReadLevels("levels");
    readcolors("COLORS");
    InitLetters();
    InitializeTimer();
}

void StartFlight()
{
    // Both slots may hold the same handler: its set-up runs once per flight start, so one
    // abandoned joystick calibration is not asked again for the second slot.
    if (pHandler[0])
        pHandler[0]->Install();
    if (pHandler[1] && pHandler[1] != pHandler[0])
        pHandler[1]->Install();
    if (!hasinitialized) {
        ConsolePrintf("----------------------- COMPUTING VISUALISATION-TABLES ------------------\n");
        InitLandscapeGlobals(160);
        hasinitialized = 1;
    }
    char fname[64];
    CourseFile(fname, sizeof fname, "OBJ");
    ReadWholeFileOrExit(fname);
    if (playlevelname != oldlevelname) {
        CourseFile(fname, sizeof fname, "COL");
        readcolors(fname);
        ConsolePrintf("----------------------- CREATING LANDSCAPE ---------------------------\n");
        CourseFile(fname, sizeof fname, "TRN");
        generate(fname, playlevelrandom);
        oldlevelname = playlevelname;
    }
    SetDetail(gameOptions.detail, gameOptions.viewDistance);  // before the pages are cleared
    InitVga();
    SetAllColors();
    SetColor(255, 30, 65, 110);  // the sky, whatever the colour files say
    SetVisiblePage(3);
    InstallInterrupt();
}

void StopFlight()
{
    RemoveInterrupt();
    CloseVga();
    if (savelevel) {
        savelevel = 0;
        char fname[64];
        CourseFile(fname, sizeof fname, "OBJ");
        std::string error;
        if (!SaveWholeFile(fname, &error))
            ReportSaveFailure(fname, error);
    }
    RemoveAllObject();
}

void DestroyGame()
{
    RestoreTimer();
}

int RunGame()
{
    cursoroff();
    InitializeGame();
    pFlightHooks->GameStarted();
    pHandler[0] = keyhandler;
    pHandler[1] = nullptr;
    SetKeyLayouts(gameOptions.keys);
    for (;;) {
        exitgame = 0;
        menu();
        CLRSCR();
        if (exitgame)
            break;
        if (!editing)
            pFlightHooks->BeforeFlight();
        StartFlight();
        if (!editing)
            pFlightHooks->FlightStarted();
        GameLoop();
        const CFlightRecording* flight = editing ? nullptr : pFlightHooks->FlightEnded();
        StopFlight();
        cursoroff();
        if (!editing)
            HighScores(flight);
    }
    DestroyGame();
    cursoron();
    return 0;
}
