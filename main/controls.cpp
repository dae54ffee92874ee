/*
 * Runs the screen on which the player chooses keys for two keyboard layouts. ShowControls edits a
 * working copy of the layouts: each key stroke moves the choice, restores the shipped keys or goes
 * to ChooseKey, and DrawKeys then shows the result. Only on leaving, and only if something
 * differs, is the copy put in force and saved.
 */
#include "main/controls.h"

#include <cstdio>
#include <string>

#include "handler/key_layout.h"
#include "handler/key_names.h"
#include "main/console.h"
#include "main/key_settings.h"
#include "main/options.h"
#include "platform/platform.h"

namespace {

// Make codes as WaitKey returns them. An extended key shares its code with its keypad twin, so
// Keypad 8 (72) moves up as well.
constexpr int KEY_ESC = 1, KEY_ENTER = 28, KEY_UP = 72, KEY_LEFT = 75, KEY_RIGHT = 77, KEY_DOWN = 80;
constexpr int KEY_D = 32;
constexpr int FIRST_ROW = 8;                       // the first action's row, 1-based
constexpr int COLUMN[KEY_LAYOUTS] = {30, 50};      // where each layout's keys are written
// Two blank rows separate the actions from the message: ten actions would fill rows 8 to 17 and
// put it on row 20. More than 15 actions would push it off the 25-row screen.
constexpr int MESSAGE_ROW = FIRST_ROW + KEY_ACTIONS + 2;

// The result is exactly width characters long, so its trailing blanks wipe a longer text written
// there before.
std::string Padded(const std::string& s, size_t width)
{
    return s.size() >= width ? s.substr(0, width) : s + std::string(width - s.size(), ' ');
}

// Three of the 79 columns are the indent, so text past 76 characters is cut.
void Message(const std::string& text)
{
    GOTOXY(1, MESSAGE_ROW);
    PRINT(Padded("   " + text, 79).c_str());
    GOTOXY(1, 1);
}

void DrawKeys(const CKeyLayouts& keys, int layout, int action)
{
    for (int a = 0; a < KEY_ACTIONS; ++a) {
        GOTOXY(4, FIRST_ROW + a);
        PRINT(Padded(KeyActionTitle(a), 24).c_str());
        for (int l = 0; l < KEY_LAYOUTS; ++l) {
            GOTOXY(COLUMN[l], FIRST_ROW + a);
            const bool chosen = l == layout && a == action;
            if (chosen)
                REVERSE();
            // Every field is redrawn, which also takes the reverse video off the field chosen
            // before.
            const char* name = KeyNameOf(keys.key[l][a]);
            PRINT(Padded(std::string(" ") + (name ? name : "?"), 14).c_str());
            if (chosen)
                RESET();
        }
    }
    GOTOXY(1, 1);
}

void DrawScreen(const CKeyLayouts& keys, int layout, int action)
{
    CLRSCR();
    GOTOXY(1, 2);
    PRINT("                               KALVEN - CONTROLS");
    GOTOXY(1, 4);
    PRINT("   Cursor keys: choose an action     Enter: press its new key");
    GOTOXY(1, 5);
    PRINT("   D: the shipped keys               Esc: back (the keys are saved)");
    GOTOXY(COLUMN[0], FIRST_ROW - 1);
    PRINT(" KEYBOARD 1");
    GOTOXY(COLUMN[1], FIRST_ROW - 1);
    PRINT(" KEYBOARD 2");
    DrawKeys(keys, layout, action);
}

// Enter on an action: the next key becomes its key, unless Esc (the old one stays), a key
// the game keeps, or a key another action has.
void ChooseKey(CKeyLayouts& keys, int layout, int action)
{
    Message(std::string("Press the new key for ") + KeyActionTitle(action) + " of Keyboard " +
            std::to_string(layout + 1) + " (Esc keeps the old one)");
    // A closing window makes WaitKey return Esc, so the old key stays then too.
    const int code = WaitKey();
    if (code == KEY_ESC) {
        Message("The key stays as it was.");
        return;
    }
    const char* name = KeyNameOf(code);
    int otherLayout = 0, otherAction = 0;
    // This test must come first, because the later branches build strings from name.
    if (!name) {
        Message("That key cannot be told apart by the game: choose another.");
    } else if (const char* reason = ReservedKeyReason(code)) {
        Message(std::string(name) + " " + reason + ": choose another key.");
    } else if (keys.FindUser(code, otherLayout, otherAction, layout, action)) {
        Message(std::string(name) + " is already the key of " + KeyActionTitle(otherAction) + " of Keyboard " +
                std::to_string(otherLayout + 1) + ": choose another.");
    } else {
        keys.key[layout][action] = static_cast<uint8_t>(code);
        Message(std::string(name) + " is the new key for " + KeyActionTitle(action) + ".");
    }
}

}  // namespace

void ShowControls()
{
    // Must come before cursoroff and DrawScreen, or it would keep this screen instead of the one
    // before.
    const CTextScreenSave saved;  // put back exactly when this screen closes
    cursoroff();

    CKeyLayouts keys = CurrentKeyLayouts();
    int layout = 0, action = 0;
    DrawScreen(keys, layout, action);
    for (;;) {
        const int key = WaitKey();
        if (key == KEY_ESC)
            break;
        // Adding KEY_ACTIONS keeps the value from going negative: with ten actions, 0 becomes 9 %
        // 10 = 9, the last one.
        if (key == KEY_UP)
            action = (action + KEY_ACTIONS - 1) % KEY_ACTIONS;
        else if (key == KEY_DOWN)
            action = (action + 1) % KEY_ACTIONS;
        else if (key == KEY_LEFT || key == KEY_RIGHT)
            layout = 1 - layout;
        else if (key == KEY_ENTER)
            ChooseKey(keys, layout, action);
        else if (key == KEY_D) {
            keys = CKeyLayouts{};
            Message("The shipped keys again.");
        }
        DrawKeys(keys, layout, action);
    }
    // Compared by value, so a key changed and changed back writes no file.
    if (!(keys == CurrentKeyLayouts())) {
        // Comes before saving, so the new keys hold for this run even when the file cannot be
        // written.
        SetKeyLayouts(keys);
        std::string error;
        if (!SaveKeySettings(SETTINGS_FILE, keys, error)) {
            Message("Cannot save " + std::string(SETTINGS_FILE) + ": " + error +
                    ". The keys hold until the game ends. Press any key");
            WaitKey();
        }
    }
}
