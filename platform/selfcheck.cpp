// A check of the machine for the end-to-end tests (kalven --platform-check):
// the text screen with its frame characters, the keys as the menus read them, (T) typed
// characters as name entry reads them, (J) the joystick's reading, and (G) a flight
// screen fed by the flight's key handler. Esc leaves.
#include <cstdio>

#include "platform/selfcheck.h"

#include "platform/platform.h"
#include "vga/vga.h"

namespace {

constexpr uint8_t FRAME_ATTR = 0x1E;  // yellow on blue
constexpr uint8_t TEXT_ATTR = 0x17;   // light grey on blue

void Print(int x, int y, const char* s, uint8_t attr)
{
    for (; *s; ++s, ++x)
        pPlatform->PutCell(x, y, static_cast<uint8_t>(*s), attr);
}

void DrawTextScreen(int lastCode)
{
    CPlatform& p = *pPlatform;
    for (int y = 0; y < TEXT_ROWS; ++y)
        for (int x = 0; x < TEXT_COLS; ++x)
            p.PutCell(x, y, ' ', TEXT_ATTR);
    for (int x = 1; x < 79; ++x) {
        p.PutCell(x, 0, 205, FRAME_ATTR);
        p.PutCell(x, 23, 205, FRAME_ATTR);
    }
    for (int y = 1; y < 23; ++y) {
        p.PutCell(0, y, 186, FRAME_ATTR);
        p.PutCell(79, y, 186, FRAME_ATTR);
    }
    p.PutCell(0, 0, 201, FRAME_ATTR);
    p.PutCell(79, 0, 187, FRAME_ATTR);
    p.PutCell(0, 23, 200, FRAME_ATTR);
    p.PutCell(79, 23, 188, FRAME_ATTR);
    for (int x = 16; x < 64; ++x)
        p.PutCell(x, 4, 176, FRAME_ATTR);
    Print(30, 6, "K A L V E N", 0x1F);
    Print(20, 10, "Press keys to see their scan codes.", TEXT_ATTR);
    Print(20, 11, "G shows the flight screen, T reads typed text up to", TEXT_ATTR);
    Print(20, 12, "Enter, J reads the joystick, Esc leaves.", TEXT_ATTR);
    char line[40];
    snprintf(line, sizeof line, "Last scan code: %3d", lastCode);
    Print(20, 14, lastCode >= 0 ? line : "Last scan code: none", TEXT_ATTR);
    p.SetCursorPos(20, 16);
    p.SetCursorShape(6, 7);
}

bool escPressed = false;

void FlightKey(uint8_t byte)
{
    printf("key byte 0x%02x\n", byte);
    fflush(stdout);
    if (byte == 0x01)
        escPressed = true;
}

// Colour bars through the palette, moving one column per frame, until Esc.
void FlightScreen()
{
    InitVga();
    for (int c = 0; c < 256; ++c)
        SetColor(c, c, 255 - c, (c * 4) & 255);
    SetColor(255, 30, 65, 110);
    escPressed = false;
    pPlatform->SetKeyInterrupt(FlightKey);
    printf("flight screen\n");
    fflush(stdout);
    for (int frame = 0; !escPressed; ++frame) {
        const int page = (frame + 1) & 3;
        for (int c = 0; c < PAIR_COUNT; ++c) {
            const uint8_t v = static_cast<uint8_t>(c + frame);
            const uint16_t pair = static_cast<uint16_t>(v | v << 8);
            uint16_t* column = PagePairColumn(page, c);
            for (int row = 0; row < SCREEN_HEIGHT; ++row)
                column[row] = row < 100 ? pair : 0xFFFF;
        }
        SetVisiblePage(page);
    }
    pPlatform->SetKeyInterrupt(nullptr);
    CloseVga();
    printf("text screen\n");
    fflush(stdout);
}

// Typed characters as name entry reads them, until Enter.
void TypedText()
{
    printf("typing\n");
    fflush(stdout);
    for (int ch = 0; ch != 13;) {
        ch = pPlatform->WaitChar();
        printf("char %d\n", ch);
        fflush(stdout);
    }
}

}  // namespace

int RunPlatformCheck()
{
    int code = -1;
    for (;;) {
        DrawTextScreen(code);
        code = pPlatform->WaitScanCode();
        printf("scan code %d\n", code);
        fflush(stdout);
        if (code == 0x01)
            break;
        if (code == 0x22)  // G
            FlightScreen();
        if (code == 0x14)  // T
            TypedText();
        if (code == 0x24) {  // J
            uint16_t x = 0, y = 0;
            bool button = false;
            if (pPlatform->ReadJoystick(0, x, y, button))
                printf("joystick %u %u %d\n", x, y, button ? 1 : 0);
            else
                printf("joystick none\n");
            fflush(stdout);
        }
    }
    return 0;
}
