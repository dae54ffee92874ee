/*
 * Holds the shared text screen that backends draw, and the pointer through which the game reaches
 * its platform. Teletype moves the cursor, stores characters through PutCell and scrolls the
 * cells, then calls KeepAlive so a backend can show the result.
 */
#include "platform/platform.h"

#include "platform/null_platform.h"

CNullPlatform nullPlatform;
CPlatform* pPlatform = &nullPlatform;

void CPlatform::PutCell(int x, int y, uint8_t ch, uint8_t attr)
{
    if (x < 0 || x >= TEXT_COLS || y < 0 || y >= TEXT_ROWS)
        return;
    text[y * TEXT_COLS + x] = TextCell{ch, attr};
}

void CPlatform::SetCursorPos(int x, int y)
{
    cursorX = x;
    cursorY = y;
}

void CPlatform::SetCursorShape(int start, int end)
{
    cursorStart = start;
    cursorEnd = end;
}

// Moves every row up by one and blanks the bottom row.
static void ScrollUp(std::array<TextCell, TEXT_COLS * TEXT_ROWS>& text)
{
    for (int i = 0; i < TEXT_COLS * (TEXT_ROWS - 1); ++i)
        text[i] = text[i + TEXT_COLS];
    for (int i = 0; i < TEXT_COLS; ++i)
        text[TEXT_COLS * (TEXT_ROWS - 1) + i] = TextCell{};
}

void CPlatform::Teletype(const char* s)
{
    for (; *s; ++s) {
        const unsigned char c = static_cast<unsigned char>(*s);
        if (c == '\r') {
            cursorX = 0;
            continue;
        }
        // The wrap waits for the next character: 80 characters from column 0 leave cursorX at 80,
        // and a following newline moves down one row, not two. A carriage return there goes back
        // to the start of the same row.
        if (c != '\n' && cursorX >= TEXT_COLS) {
            cursorX = 0;
            ++cursorY;
        }
        if (cursorY >= TEXT_ROWS) {
            ScrollUp(text);
            cursorY = TEXT_ROWS - 1;
        }
        if (c == '\n') {
            cursorX = 0;
            ++cursorY;
        } else {
            PutCell(cursorX++, cursorY, c, 7);
        }
    }
    if (cursorY >= TEXT_ROWS) {
        ScrollUp(text);
        cursorY = TEXT_ROWS - 1;
    }
    KeepAlive();
}
