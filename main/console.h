// The text console: an 80 x 25 screen with a write position and an attribute of its own.
// Menu, hall of fame and name entry talk to the player through it.
#pragma once

#include <array>
#include <cstdint>

#include "platform/platform.h"

extern int curx;  // column (0-79) where the next character goes
extern int cury;  // row (0-24) where the next character goes
extern int attr;  // 7 normally, 112 in reverse video

// Called by main and the hall of fame: blanks every cell with attribute 7, puts the write
// position home and the attribute back to 7. The hardware cursor stays where it was.
void CLRSCR();
// Called by the menu and the hall of fame: the write position and the hardware cursor
// go to the 1-based column x, row y.
void GOTOXY(int x, int y);
// Called everywhere on the text screen: writes s from the write position. A tab moves 8
// columns on, a line feed goes to column 0 of the next row; no wrapping, no scrolling.
// Characters whose cell lies off the screen are dropped.
void PRINT(const char* s);
// Called by the course list: what PRINT writes next shows black on light grey (112).
void REVERSE();
// Called by the course list: back to light grey on black (7).
void RESET();
// Called by main and the hall of fame: hides the hardware cursor (scan lines 7 to 0).
void cursoroff();
// Called by main at the end and by name entry: a two-line underline (scan lines 6 to 7).
void cursoron();

// Called by the menu and the hall of fame: waits for a key stroke and returns its scan
// code, as the keyboard handler's GetScanCode does. Esc (1) once the window is closing.
uint8_t WaitKey();
// Called by name entry: waits for one typed character, without echo (Enter 13,
// Backspace 8, Esc 27, printable ASCII). Enter (13) once the window is closing.
int WaitTypedChar();

// Called by the overlay screens (help, controls, hall of fame): keeps what the text screen
// showed, the hardware cursor and the write position and attribute, and puts them all back
// exactly when it goes out of scope.
class CTextScreenSave {
public:
    CTextScreenSave();
    ~CTextScreenSave();
    CTextScreenSave(const CTextScreenSave&) = delete;
    CTextScreenSave& operator=(const CTextScreenSave&) = delete;

private:
    std::array<TextCell, TEXT_COLS * TEXT_ROWS> m_aCells;
    int m_nCursorX, m_nCursorY;
    int m_nCursorStart, m_nCursorEnd;
    int m_nCurX, m_nCurY, m_nAttr;
};
