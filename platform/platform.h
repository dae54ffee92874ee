// The machine underneath the game: flight screen, text screen, keyboard, clock, joystick.
// One implementation per machine: platform/sdl/ (the real game), platform/web/ (the game in
// a browser), platform/scripted/ (tests and the tool's flights), the replay platform of
// replay/flight_replay.h (a recorded flight flown again, in a window or headless), and the
// null platform (platform/null_platform.h) when there is no machine. The programs' entry
// points choose one; game code reaches it only through pPlatform, which is never null.
#pragma once

#include <array>
#include <cstdint>

constexpr int TEXT_COLS = 80;
constexpr int TEXT_ROWS = 25;

struct TextCell {
    uint8_t ch = ' ';
    uint8_t attr = 7;
    bool operator==(const TextCell&) const = default;
};

// Called once per received set-1 byte while a flight has its own keyboard handler.
using KeyByteFn = void (*)(uint8_t byte);

class CPlatform {
public:
    virtual ~CPlatform() = default;

    // --- Display ---------------------------------------------------------------
    // Called by InitVga (true) and CloseVga (false): flight screen or text screen.
    virtual void SetGraphicsMode(bool on) = 0;
    // Called by SetVisiblePage once per frame: the page (0-3) to show from the next
    // refresh on. Never blocks; also pumps window events, feeding key bytes to the
    // installed KeyByteFn, and presents when a refresh is due.
    virtual void ShowPage(int page) = 0;

    // --- Text screen -------------------------------------------------------------
    // The 80 x 25 cells live here; backends draw them. Rows and columns are 0-based.
    std::array<TextCell, TEXT_COLS * TEXT_ROWS> text{};
    int cursorX = 0, cursorY = 0;
    int cursorStart = 6, cursorEnd = 7;  // start > end hides the cursor, as on VGA

    // Called by the console: one cell; cells outside the screen are dropped.
    void PutCell(int x, int y, uint8_t ch, uint8_t attr);
    // Called by GOTOXY and the cursor shape calls.
    void SetCursorPos(int x, int y);
    void SetCursorShape(int start, int end);
    // Called by ConsolePrintf: standard-output text shown as a teletype would,
    // from the cursor on, scrolling at the bottom.
    void Teletype(const char* s);
    // Called by CLRSCR: a new screen begins. Keys still held from before do not repeat
    // into it. Not a wait: recordings do not count it. Default: nothing.
    virtual void BeginScreen() {}

    // --- Keyboard ----------------------------------------------------------------
    // Called by GetScanCode (menu, hall of fame): waits for a key press and returns its
    // one-byte make code (extended keys as their keypad twin). After a quit request it
    // returns 1 (Esc) at once.
    virtual uint8_t WaitScanCode() = 0;
    // Called by name entry and the calibration answer: waits for one typed character
    // (Enter 13, Backspace 8, Esc 27, printable ASCII). After a quit request: 13.
    virtual int WaitChar() = 0;
    // Called by the joystick calibration's waits: a pending key press as its make code,
    // or -1 when none. After a quit request: 1 (Esc).
    virtual int PollScanCode() = 0;
    // Called by InstallInterrupt (a function) and RemoveInterrupt (null). While one is
    // installed, key events go only to it; removing it drops everything still queued.
    virtual void SetKeyInterrupt(KeyByteFn fn) = 0;

    // --- Time ----------------------------------------------------------------------
    // Called by ReadTimer: a monotonic clock in PIT clocks (1/1193181.667 s), wrapping.
    virtual uint32_t ReadTimerStamp() = 0;
    // Called by the joystick calibration: waits, keeping the window alive.
    virtual void Sleep(int milliseconds) = 0;

    // Called by Teletype after each text printed, e.g. while a flight is being prepared:
    // the backend may handle window events and show the text screen. Default: nothing.
    virtual void KeepAlive() {}

    // --- Joystick -----------------------------------------------------------------
    // Called by the joystick handler: raw axes 0-65535 and button 0; false if no stick.
    virtual bool ReadJoystick(int stick, uint16_t& x, uint16_t& y, bool& button) = 0;

    // Cleared by a headless replay for the frames it neither shows nor checks: the flight
    // loop then keeps the race clocks running but draws nothing.
    bool wantsPages = true;

    // --- Help ---------------------------------------------------------------------
    // Called by the help screen: the lines that name the keys of what surrounds the game
    // (a browser page's), in place of the desktop window's lines and its game directory.
    // Null: the window's. Default: null.
    using HelpLines = std::array<const char*, 3>;
    virtual const HelpLines* SurroundingHelp() const { return nullptr; }

    // --- Fatal errors -------------------------------------------------------------
    // Called by FatalExit once the message is on standard output and on the text screen,
    // just before the program exits: keeps it in sight until the player has seen it (the
    // window shows the text screen with "Press any key" and waits for a key or a close).
    // Default: returns at once.
    virtual void ShowFatalError(const char* message) { (void)message; }

    // --- Files --------------------------------------------------------------------
    // Called by CReplaceFile after it replaced a file: a backend that keeps the game
    // directory in a store of its own (a browser's) makes the change durable before it
    // returns. Default: nothing, the rename is durable already.
    virtual void FileWritten(const char* path) { (void)path; }

    // --- Shutdown -----------------------------------------------------------------
    // Set when the player closes the window: every wait above then returns at once.
    bool quitRequested = false;
};

// The platform the game runs on; &nullPlatform in code that needs none (the tool, most
// tests). Never null.
extern CPlatform* pPlatform;
