// The game's options: the command line and the settings file "kalven.cfg" of the game
// directory read through one table, so every option can be given either way
// ("--scale 2" on the command line, "scale = 2" in the file). With no option and no file
// the game plays in the current directory exactly as it always did; every option only
// adds something. The command line wins over the file.
#pragma once

#include <string>
#include <vector>

#include "handler/key_layout.h"

struct COptions {
    bool fullscreen = false;     // fullscreen: start on the whole desktop
    int scale = 0;               // scale N: a 320N x 240N window; 0: 4 (1280 x 960) or what fits
    std::string recordPath;      // record FILE: write the session for the tests to play back; empty: none
    std::string replay;          // replay FILE|COURSE:N: watch a flight recording; empty: play
    // ghost [N|FILE], up to three times: the ghosts raced, each "best" (the course's best
    // recorded flight), an entry "N" of its hall of fame or a recording's path; none: none.
    std::vector<std::string> ghosts;
    bool splits = false;         // splits: the time at each gate against the ghost or the best
    bool instruments = false;    // instruments: airspeed and height over the ground in the picture
    bool platformCheck = false;  // platform-check: the window and key check of the tests
    std::string gameDir;         // game-dir DIR: play in DIR; empty: chosen as platform/game_dir.h says
    std::string dataDir;         // data-dir DIR: the shipped data; empty: the installed data, if any
    int detail = 1;              // detail N: flights drawn at 320N x 200N; 1 is the original
    int viewDistance = 150;      // view-distance CELLS: how far detail 2 and up look; 150 as the original
    int fps = 0;                 // fps N: at most N flight frames a second; 0: as many as it can, as the original
    int deadZone = 0;            // deadzone PERCENT: stick travel from the centre read as centre; 0 as the original
    std::string virtualJoystick; // virtual-joystick KIND:FILE: a simulated stick driven by FILE (tests)
    std::string server;          // server URL: the online hall of fame new entries go to; empty: none
    CKeyLayouts keys;            // keyboardN-ACTION = KEY lines of the settings file; the original keys
};

// The options of this run: set by main, read by the backends and the game.
extern COptions gameOptions;

// The settings file, looked for in the game directory.
inline constexpr const char* SETTINGS_FILE = "kalven.cfg";

// Called by main before anything else: reads argv into options. Returns -1 to go on, or
// the status to exit with at once: 0 after --help or --version (printed on stdout), 2 on
// a bad argument (one line on stderr naming it).
int ParseOptions(int argc, char** argv, COptions& options, const char* version);

// Called by main in the game directory, before the command line is applied again over it:
// reads "key = value" lines of a settings file into options. A missing file is no error.
// Blank lines and lines from '#' on are ignored; unknown keys and bad values are reported
// on stderr as "FILE:LINE: ..." and otherwise ignored. Key lines ("keyboard1-pitch-up = W",
// keys as SDL names them) choose the layouts' keys; two actions on one key leave every key
// as shipped, said so. Returns the number of such reports.
int ReadSettings(const char* path, COptions& options);

// The most ghosts raced at once.
constexpr size_t MAX_GHOSTS = 3;
// The ghost choice of the course's online record (fetched by the game when a server is set).
inline constexpr const char* ONLINE_GHOST = "online";
// A ghost choice that names a recording file (not "best", "online" or an entry number).
bool GhostIsFile(const std::string& choice);
