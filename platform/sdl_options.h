// The game's command line. With no argument the game plays in the current directory as
// it always did; every option only adds something.
#pragma once

#include <string>

struct SdlOptions {
    bool fullscreen = false;  // --fullscreen: start on the whole desktop
    int scale = 0;            // --scale N: a 320N x 240N window; 0: 4 (1280 x 960) or what fits
    std::string recordPath;   // --record FILE: write the session for replays; empty: none
    bool platformCheck = false;  // --platform-check: the window and key check of the tests
};

// Called by main before anything else: reads argv into options. Returns -1 to go on, or
// the status to exit with at once: 0 after --help or --version (printed on stdout), 2 on
// a bad argument (one line on stderr naming it).
int ParseSdlOptions(int argc, char** argv, SdlOptions& options, const char* version);
