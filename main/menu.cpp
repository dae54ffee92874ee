#include "main/menu.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "handler/kbdhandler.h"
#include "main/console.h"
#include "main/controls.h"
#include "main/globals.h"
#include "main/help.h"
#include "main/highscores.h"
#include "main/levels.h"
#include "platform/files.h"
#include "platform/game_dir.h"

namespace {

// Scan codes the menu answers to.
constexpr int KEY_ESC = 1;
constexpr int KEY_E = 18;
constexpr int KEY_H = 35;
constexpr int KEY_ENTER = 28;
constexpr int KEY_UP = 72;
constexpr int KEY_LEFT = 75;
constexpr int KEY_RIGHT = 77;
constexpr int KEY_DOWN = 80;

// The block-letter title, '#' for a light-shade cell, placed from column 17 of row 2.
constexpr int TITLE_COLUMN = 17;
constexpr int TITLE_ROW = 2;
constexpr const char* TITLE[5] = {
    "##   ##   ###   ##      ##   ## ####### ##   ##",
    "##  ##   ## ##  ##      ##   ## ##      ###  ##",
    "#####   ##   ## ##       ## ##  #####   ## # ##",
    "##  ##  ####### ##       ## ##  ##      ##  ###",
    "##   ## ##   ## #######   ###   ####### ##   ##",
};
static_assert(TITLE_COLUMN + std::char_traits<char>::length(TITLE[0]) - 1 <= 64,
              "the title stays within columns 16 to 64");

// Writes s into row r of the picture from column c.
void Place(std::string (&rows)[24], int r, int c, const std::string& s)
{
    rows[r].replace(static_cast<size_t>(c), s.size(), s);
}

// The title screen as one string: 24 lines of 80 characters, each with a line feed.
std::string BuildTitleScreen()
{
    std::string rows[24];
    for (auto& row : rows)
        row = "\xBA" + std::string(78, ' ') + "\xBA";
    rows[0] = "\xC9" + std::string(78, '\xCD') + "\xBB";
    rows[23] = "\xC8" + std::string(78, '\xCD') + "\xBC";
    for (int r = 0; r < 5; ++r) {
        std::string letters = TITLE[r];
        std::replace(letters.begin(), letters.end(), '#', '\xB0');
        Place(rows, TITLE_ROW + r, TITLE_COLUMN, letters);
    }
    Place(rows, 12, 13, "LIST OF COURSES");
    Place(rows, 12, 52, "PLAYER ONE");
    Place(rows, 17, 52, "PLAYER TWO");
    Place(rows, 13, 3, "\xDA" + std::string(35, '\xC4') + "\xBF");
    for (int r = 14; r <= 20; ++r)
        Place(rows, r, 3, "\xB3" + std::string(35, ' ') + "\xB3");
    Place(rows, 21, 3, "\xC0" + std::string(35, '\xC4') + "\xD9");
    std::string screen;
    for (const auto& row : rows)
        screen += row + "\n";
    return screen;
}

const std::string& TitleScreen()
{
    static const std::string screen = BuildTitleScreen();
    return screen;
}

// The menu's key reading: F1 shows the help, F2 the Controls screen; neither is
// otherwise seen.
int MenuKey()
{
    for (;;) {
        const int key = WaitKey();
        if (key == KEY_F1)
            ShowHelp();
        else if (key == KEY_F2)
            ShowControls();
        else
            return key;
    }
}

// Course mode: the list has the cursor. Returns true when the menu is done (a flight
// was chosen or the player left), false for player mode.
bool CourseMode()
{
    handlernames(-1);
    levelnames(chooselevel);
    for (;;) {
        const int key = MenuKey();
        switch (key) {
        case KEY_ESC:
            exitgame = 1;
            return true;
        case KEY_E:
        case KEY_ENTER:
            // Without a course there is nothing to fly.
            if (levels == 0)
                break;
            if (key == KEY_E)
                editing = 1;
            playlevelname = levfnames[chooselevel];
            playlevelrandom = levrandom[chooselevel];
            return true;
        case KEY_UP:
            chooselevel = std::max(chooselevel - 1, 0);
            levelnames(chooselevel);
            break;
        case KEY_DOWN:
            if (levels == 0)
                break;
            chooselevel = std::min(chooselevel + 1, levels - 1);
            levelnames(chooselevel);
            break;
        case KEY_RIGHT:
            return false;
        case KEY_H:
            if (levels > 0)
                ShowHallOfFame(levfnames[chooselevel]);
            break;
        default:
            break;
        }
    }
}

// Player mode: the boxes have the cursor. Returns true when the player left the menu,
// false when cursor left goes back to the course list.
bool PlayerMode()
{
    levelnames(-1);
    handlernames(choosehandler);
    for (;;) {
        switch (MenuKey()) {
        case KEY_ESC:
            exitgame = 1;
            return true;
        case KEY_ENTER: {
            // Nobody -> Keyboard 1 -> the rest of the chain -> nobody.
            CHandler*& h = pHandler[choosehandler];
            h = h ? h->m_pLink : keyhandler;
            handlernames(choosehandler);
            break;
        }
        case KEY_UP:
            choosehandler = std::max(choosehandler - 1, 0);
            handlernames(choosehandler);
            break;
        case KEY_DOWN:
            choosehandler = std::min(choosehandler + 1, 1);
            handlernames(choosehandler);
            break;
        case KEY_LEFT:
            return false;
        default:
            break;
        }
    }
}

}  // namespace

namespace {

// The last `width` characters of a directory's name, "..." before them when cut.
std::string Tail(const std::string& dir, size_t width)
{
    return dir.size() <= width ? dir : "..." + dir.substr(dir.size() - (width - 3));
}

// An empty course list says where it was looked for and how to name the courses.
void NoCourses()
{
    const std::string where = Tail(gameDirectory.empty() ? "." : gameDirectory, 33);
    const std::string lines[] = {
        "No course list \"levels\" here:", where, dataDirectory.empty() ? "" : "nor in " + Tail(dataDirectory, 26),
        "Start with --data-dir DIR (the", "courses' directory) or, in the", "source tree, scripts/play.sh",
    };
    for (size_t i = 0; i < std::size(lines); ++i) {
        GOTOXY(5, 15 + static_cast<int>(i));
        PRINT(lines[i].c_str());
    }
}

}  // namespace

int levelnames(int choose)
{
    if (levels == 0 && choose >= 0)
        NoCourses();
    for (int i = 0; i < levels; ++i) {
        GOTOXY(5, 15 + i);
        if (i == choose)
            REVERSE();
        PRINT(levnames[i]);
        if (i == choose)
            RESET();
    }
    GOTOXY(1, 1);
    return 0;
}

int handlernames(int choose)
{
    for (int s = 0; s < 2; ++s) {
        const bool framed = s == choose;
        const std::string top = "\xDA" + std::string(15, '\xC4') + "\xBF";
        const std::string middle = "\xB3" + std::string(15, ' ') + "\xB3";
        const std::string bottom = "\xC0" + std::string(15, '\xC4') + "\xD9";
        const std::string blank(17, ' ');
        GOTOXY(50, 14 + 5 * s);
        PRINT(framed ? top.c_str() : blank.c_str());
        GOTOXY(50, 15 + 5 * s);
        PRINT(framed ? middle.c_str() : blank.c_str());
        GOTOXY(50, 16 + 5 * s);
        PRINT(framed ? bottom.c_str() : blank.c_str());
        // The middle line is already blank again, so a shorter name leaves nothing behind.
        GOTOXY(51, 15 + 5 * s);
        const CHandler* h = pHandler[s];
        PRINT(h ? (h->m_sName ? h->m_sName : "") : "    NONE");
    }
    GOTOXY(1, 1);
    return 0;
}

int menu()
{
    CLRSCR();
    PRINT(TitleScreen().c_str());
    GOTOXY(1, 1);
    editing = 0;
    // A course list shorter than the remembered cursor (never with one fixed list).
    if (levels > 0)
        chooselevel = std::clamp(chooselevel, 0, levels - 1);
    choosehandler = std::clamp(choosehandler, 0, 1);
    for (;;) {
        if (CourseMode() || PlayerMode())
            return 0;
    }
}
