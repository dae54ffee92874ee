#include "main/game.h"

#include <cstdio>
#include <string>

#include "gen/generate.h"
#include "handler/jstick.h"
#include "handler/kbdhandler.h"
#include "handler/keyboard.h"
#include "letter/letter.h"
#include "main/added_courses.h"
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
#include "object/readout.h"
#include "object/world.h"
#include "object/worldfile.h"
#include "platform/files.h"
#include "platform/output.h"
#include "platform/platform.h"
#include "platform/replace_file.h"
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

// Copies the course file (from the game directory, else the shipped data) to NAME.bak in
// the game directory before it is saved over; a failure is said and saves nothing less.
void KeepBackup(const char* fname)
{
    FilePtr in = OpenDataFile(fname);
    if (!in)
        return;
    std::string bytes;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, in.get())) > 0)
        bytes.append(buf, n);
    const std::string backup = std::string(fname) + ".bak";
    CReplaceFile out(backup);
    if (out.Ok())
        fwrite(bytes.data(), 1, bytes.size(), out.File());
    if (!out.Ok() || !out.Commit()) {
        fprintf(stderr, "kalven: cannot keep %s as %s: %s\n", fname, backup.c_str(), out.Error().c_str());
        return;
    }
    pPlatform->FileWritten(backup.c_str());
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
    ReadCourseLists();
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
        // The file as it was before this flight stays as NAME.OBJ.bak, so a slip can be undone.
        KeepBackup(fname);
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
    // A full copy of the shipped course list that an earlier install left: mended once.
    const std::string mended = MendCourseList();
    if (!mended.empty()) {
        printf("kalven: %s\n", mended.c_str());
        fflush(stdout);
    }
    cursoroff();
    InitializeGame();
    pFlightHooks->GameStarted();
    pHandler[0] = keyhandler;
    pHandler[1] = nullptr;
    SetKeyLayouts(gameOptions.keys);
    instrumentsShown = gameOptions.instruments;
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
    instrumentsShown = false;
    DestroyGame();
    cursoron();
    return 0;
}
