#include "main/console.h"

#include "platform/platform.h"

int curx = 0;
int cury = 0;
int attr = 7;

void CLRSCR()
{
    pPlatform->BeginScreen();
    for (int y = 0; y < TEXT_ROWS; ++y)
        for (int x = 0; x < TEXT_COLS; ++x)
            pPlatform->PutCell(x, y, ' ', 7);
    curx = 0;
    cury = 0;
    attr = 7;
}

void GOTOXY(int x, int y)
{
    curx = x - 1;
    cury = y - 1;
    pPlatform->SetCursorPos(curx, cury);
}

void PRINT(const char* s)
{
    for (; *s; ++s) {
        const uint8_t c = static_cast<uint8_t>(*s);
        if (c == '\t') {
            curx += 8;
        } else if (c == '\n') {
            curx = 0;
            ++cury;
        } else {
            // PutCell drops cells off the screen; the position still advances, so a
            // line that runs off the right edge does not come back on the next row.
            pPlatform->PutCell(curx, cury, c, static_cast<uint8_t>(attr));
            ++curx;
        }
    }
}

void REVERSE()
{
    attr = 112;
}

void RESET()
{
    attr = 7;
}

void cursoroff()
{
    pPlatform->SetCursorShape(7, 0);
}

void cursoron()
{
    pPlatform->SetCursorShape(6, 7);
}

uint8_t WaitKey()
{
    // With the window closing there is nobody to wait for: Esc leaves the menu and ends
    // every wait.
    if (pPlatform->quitRequested)
        return 1;
    return pPlatform->WaitScanCode();
}

int WaitTypedChar()
{
    if (pPlatform->quitRequested)
        return 13;
    return pPlatform->WaitChar();
}

CTextScreenSave::CTextScreenSave()
    : m_aCells(pPlatform->text),
      m_nCursorX(pPlatform->cursorX),
      m_nCursorY(pPlatform->cursorY),
      m_nCursorStart(pPlatform->cursorStart),
      m_nCursorEnd(pPlatform->cursorEnd),
      m_nCurX(curx),
      m_nCurY(cury),
      m_nAttr(attr)
{
}

CTextScreenSave::~CTextScreenSave()
{
    pPlatform->text = m_aCells;
    pPlatform->SetCursorShape(m_nCursorStart, m_nCursorEnd);
    pPlatform->SetCursorPos(m_nCursorX, m_nCursorY);
    curx = m_nCurX;
    cury = m_nCurY;
    attr = m_nAttr;
}
