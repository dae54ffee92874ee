#include "main/help.h"

#include <unistd.h>

#include <array>
#include <climits>
#include <string>

#include "handler/keyboard.h"
#include "main/console.h"
#include "object/player.h"
#include "platform/platform.h"
#include "timer/timer.h"
#include "vga/vga.h"

namespace {

constexpr int TOP_ROW = 2;

// 80 columns at most each; the window's keys and the game directory follow them.
constexpr std::array<const char*, 17> HELP = {
    "                                 KALVEN - HELP",
    "",
    " MENU   Up, Down: choose a course      Right: to the players   Left: back",
    "        Enter: fly the course          E: an editing flight    Esc: leave",
    "        Enter on a player: Keyboard 1, Keyboard 2, Joystick 1, none",
    "",
    " FLYING            Keyboard 1     Keyboard 2     Joystick 1",
    "   sink, climb     Up, Down       R, F           forward, back",
    "   turn            Left, Right    D, G           left, right",
    "   faster, slower  /, .           X, Z           button held: forward, back",
    "   Esc ends the flight",
    "",
    " EDITING FLIGHT    N: a new object ahead     P: its next shape",
    "                   K: pick the nearest       M: move the picked one ahead",
    "                   L: delete the picked one  H: stop the glider",
    "                   O: save the course and end",
    "",
};
constexpr std::array<const char*, 2> WINDOW_HELP = {
    " WINDOW            F1: this help   F11 or Alt+Enter: full screen",
    "                   F12: a screenshot into the game directory",
};

// The current directory, its start cut off to fit width columns.
std::string GameDirectory(size_t width)
{
    char buf[PATH_MAX];
    std::string dir = getcwd(buf, sizeof buf) ? buf : "(unknown)";
    if (dir.size() > width)
        dir = "..." + dir.substr(dir.size() - (width - 3));
    return dir;
}

void DrawHelp()
{
    CLRSCR();
    int row = TOP_ROW + 1;
    for (const char* line : HELP) {
        GOTOXY(1, row++);
        PRINT(line);
    }
    // A page around the game names its own keys; a window names its keys and the place
    // where the player's files are.
    if (const CPlatform::HelpLines* page = pPlatform->SurroundingHelp()) {
        for (const char* line : *page) {
            GOTOXY(1, row++);
            PRINT(line ? line : "");
        }
    } else {
        for (const char* line : WINDOW_HELP) {
            GOTOXY(1, row++);
            PRINT(line);
        }
        const std::string label = " GAME DIRECTORY    ";
        GOTOXY(1, row + 1);
        PRINT((label + GameDirectory(TEXT_COLS - 1 - label.size())).c_str());
    }
    GOTOXY(1, TEXT_ROWS);
    PRINT("                                Press any key");
}

}  // namespace

void ShowHelp()
{
    if (!pPlatform)
        return;
    // What the screen showed, to put back exactly.
    const auto cells = pPlatform->text;
    const int x = pPlatform->cursorX, y = pPlatform->cursorY;
    const int start = pPlatform->cursorStart, end = pPlatform->cursorEnd;
    const int oldx = curx, oldy = cury, oldattr = attr;
    cursoroff();
    DrawHelp();
    WaitKey();
    pPlatform->text = cells;
    pPlatform->SetCursorShape(start, end);
    pPlatform->SetCursorPos(x, y);
    curx = oldx;
    cury = oldy;
    attr = oldattr;
}

void ShowHelpDuringFlight(CPlayer* const (&players)[2])
{
    if (!pPlatform)
        return;
    RemoveInterrupt();
    CloseVga();
    ShowHelp();
    pPlatform->SetGraphicsMode(true);  // the pages are as they were
    InstallInterrupt();
    const uint32_t now = ReadTimer();
    for (CPlayer* p : players)
        if (p)
            p->m_nLastFrame = now;
}
