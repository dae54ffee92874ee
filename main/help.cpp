/*
 * Draws the help text, waits for a key and puts back what was on the screen. ShowHelp saves the
 * text screen and DrawHelp fills it from the fixed HELP lines, with KeyRow building the three
 * keyboard rows anew when the player's keys differ from the defaults. ShowHelpDuringFlight wraps
 * the same screen in a switch out of the flight's graphics and keyboard and back.
 */
#include "main/help.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <string>

#include "handler/key_layout.h"
#include "handler/key_names.h"
#include "handler/keyboard.h"
#include "main/console.h"
#include "object/player.h"
#include "platform/platform.h"
#include "timer/timer.h"
#include "vga/vga.h"

namespace {

constexpr int TOP_ROW = 2;

// 80 columns at most each; the window's keys and the game directory follow them.
constexpr std::array<const char*, 18> HELP = {
    "                                 KALVEN - HELP",
    "",
    " MENU   Up, Down: choose a course      Right: to the players   Left: back",
    "        Enter: fly the course          E: an editing flight    Esc: leave",
    "        Enter on a player: Keyboard 1, Keyboard 2, Joystick 1, none",
    "        F2: keys of your own           H: the course's hall of fame",
    "",
    " FLYING            Keyboard 1     Keyboard 2     Joystick 1",
    "   sink, climb     Up, Down       R, F           forward, back",
    "   turn            Left, Right    D, G           left, right",
    "   faster, slower  /, .           X, Z           button held: forward, back",
    "   Esc ends the flight",
    "",
    " EDITING FLIGHT    N: a new object ahead     P: its next shape",
    "                   K: pick the nearest (at the start one is picked, unmarked)",
    "                   M: move the picked one ahead  L: delete it  H: stop",
    "                   O: save and end (the old file kept as NAME.OBJ.bak)",
    "",
};
constexpr std::array<const char*, 2> WINDOW_HELP = {
    " WINDOW            F1: this help   F11 or Alt+Enter: full screen",
    "                   F12: a screenshot into the game directory",
};
// This checks the count only: a line added or removed above the keyboard rows means moving
// FIRST_KEY_ROW too.
static_assert(HELP.size() > 10, "the keyboard rows are rows 8 to 10");

// The current directory, its start cut off to fit width columns.
std::string GameDirectory(size_t width)
{
    char buf[PATH_MAX];
    std::string dir = getcwd(buf, sizeof buf) ? buf : "(unknown)";
    // The end is kept, as it names the directory itself: with width 60, a path of 70 characters
    // becomes "..." and its last 57. The width must be at least 3, since width - 3 is unsigned.
    if (dir.size() > width)
        dir = "..." + dir.substr(dir.size() - (width - 3));
    return dir;
}

// The rows of the keyboard layouts' keys, as the player chose them (the shipped keys give
// the rows as written above).
constexpr size_t FIRST_KEY_ROW = 8;
// The row is 0 to 2 and indexes LABELS, ACTIONS and STICK alike, so the three must stay in the
// same order.
std::string KeyRow(size_t row, const CKeyLayouts& keys)
{
    static constexpr const char* LABELS[3] = {"   sink, climb     ", "   turn            ", "   faster, slower  "};
    static constexpr int ACTIONS[3][2] = {{PITCH_DOWN, PITCH_UP}, {TURN_LEFT, TURN_RIGHT}, {THRUST_UP, THRUST_DOWN}};
    static constexpr const char* STICK[3] = {"forward, back", "left, right", "button held: forward, back"};
    std::string line = LABELS[row];
    for (int l = 0; l < KEY_LAYOUTS; ++l) {
        const char* a = KeyNameOf(keys.key[l][ACTIONS[row][0]]);
        const char* b = KeyNameOf(keys.key[l][ACTIONS[row][1]]);
        std::string pair = std::string(a ? a : "?") + ", " + (b ? b : "?");
        // Pads to the 15 columns used in HELP, but leaves at least one space: "R, F" grows to 15,
        // while a pair of 16 characters becomes 17 and pushes the rest right.
        pair.resize(std::max<size_t>(pair.size() + 1, 15), ' ');
        line += pair;
    }
    return line + STICK[row];
}

void DrawHelp()
{
    CLRSCR();
    const CKeyLayouts& keys = CurrentKeyLayouts();
    const bool shipped = keys == CKeyLayouts{};
    for (size_t i = 0; i < HELP.size(); ++i) {
        GOTOXY(1, TOP_ROW + 1 + static_cast<int>(i));
        if (!shipped && i >= FIRST_KEY_ROW && i < FIRST_KEY_ROW + 3)
            PRINT(KeyRow(i - FIRST_KEY_ROW, keys).c_str());
        else
            PRINT(HELP[i]);
    }
    // A page around the game names its own keys; a window names its keys and the place
    // where the player's files are.
    int row = TOP_ROW + 1 + static_cast<int>(HELP.size());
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
    const CTextScreenSave saved;  // put back exactly when this screen closes
    // Hidden only after the save, so that the cursor comes back as it was.
    cursoroff();
    DrawHelp();
    WaitKey();
}

void ShowHelpDuringFlight(CPlayer* const (&players)[2])
{
    // The same order as in StopFlight; the way back below runs in reverse.
    RemoveInterrupt();
    CloseVga();
    ShowHelp();
    pPlatform->SetGraphicsMode(true);  // the pages are as they were
    InstallInterrupt();
    const uint32_t now = ReadTimer();
    // Without this, help open from tick 1000 to 6000 would count as one frame of 5000 ticks.
    for (CPlayer* p : players)
        if (p)
            p->m_nLastFrame = now;
}
