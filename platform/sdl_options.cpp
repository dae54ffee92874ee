/*
 * Walks argv once, left to right, storing recognised options in the caller's SdlOptions. IsOption
 * picks the branch for an option with a value, then OptionValue fetches it and may move the loop's
 * index. The first argument that ends the run decides the status: "--scale 0 --help" reports the
 * scale and never reaches the help.
 */
#include "platform/sdl_options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// HELP spells this limit out by hand, so change both together.
constexpr int MAX_SCALE = 16;

const char* const HELP =
    "Usage: kalven [--fullscreen] [--scale N] [--record FILE]\n"
    "Plays in the current directory (courses, colours, shapes and hall of fame files).\n"
    "\n"
    "  --fullscreen     start on the whole screen\n"
    "  --scale N        a window of 320N x 240N pixels, N from 1 to 16 (default 4: 1280 x 960)\n"
    "  --record FILE    write the session's keys and clock readings to FILE, for replays\n"
    "  --platform-check show a check screen of the window, keys and joystick instead\n"
    "  --help           show this and exit\n"
    "  --version        show the version and exit\n"
    "\n"
    "In the window: Alt+Enter or F11 toggles full screen, F12 saves a screenshot\n"
    "(kalven-0001.png, kalven-0002.png, ...) in the current directory.\n";

// The value of an option given as "--name VALUE" or "--name=VALUE"; null if it is missing.
const char* OptionValue(int argc, char** argv, int& i, const char* name)
{
    const size_t len = strlen(name);
    if (strncmp(argv[i], name, len) == 0 && argv[i][len] == '=')
        return argv[i] + len + 1;
    // Advancing i consumes the value, so the caller's loop does not read it again as an option.
    if (strcmp(argv[i], name) == 0)
        return i + 1 < argc ? argv[++i] : nullptr;
    return nullptr;
}

bool IsOption(const char* arg, const char* name)
{
    const size_t len = strlen(name);
    // The character after the name must end it or be '=', so "--scaled" is not taken for
    // "--scale".
    return strncmp(arg, name, len) == 0 && (arg[len] == '\0' || arg[len] == '=');
}

}  // namespace

int ParseSdlOptions(int argc, char** argv, SdlOptions& options, const char* version)
{
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (strcmp(arg, "--help") == 0 || strcmp(arg, "-h") == 0) {
            fputs(HELP, stdout);
            return 0;
        }
        if (strcmp(arg, "--version") == 0) {
            printf("kalven %s\n", version);
            return 0;
        }
        if (strcmp(arg, "--fullscreen") == 0) {
            options.fullscreen = true;
        } else if (strcmp(arg, "--platform-check") == 0) {
            options.platformCheck = true;
        } else if (IsOption(arg, "--scale")) {
            const char* v = OptionValue(argc, argv, i, "--scale");
            char* end = nullptr;
            const long n = v ? strtol(v, &end, 10) : 0;
            // The null test comes first because end stays null without a value. "3x" stops at the
            // x and is refused; a number too big for long is clamped by strtol and fails the range
            // test before the cast.
            if (!v || *v == '\0' || *end != '\0' || n < 1 || n > MAX_SCALE) {
                fprintf(stderr, "kalven: --scale needs a whole number from 1 to %d\n", MAX_SCALE);
                return 2;
            }
            options.scale = static_cast<int>(n);
        } else if (IsOption(arg, "--record")) {
            const char* v = OptionValue(argc, argv, i, "--record");
            // An empty recordPath means no recording, so "--record=" is refused instead of
            // silently recording nothing.
            if (!v || *v == '\0') {
                fprintf(stderr, "kalven: --record needs a file name\n");
                return 2;
            }
            options.recordPath = v;
        } else {
            fprintf(stderr, "kalven: unknown argument '%s' (try --help)\n", arg);
            return 2;
        }
    }
    return -1;
}
