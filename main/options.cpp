/*
 * Turns the command line and the settings file into one COptions, both through the table OPTIONS,
 * whose rows carry the name, help text and parser of an option. Main parses the command line,
 * reads the file over the result and parses the command line once more, so both readers must bear
 * being run on options that are already filled. They differ in how they fail: a bad argument ends
 * ParseOptions with an exit status, while a bad line in the file is reported on stderr, counted
 * and passed over. Key lines go a way of their own, into the key layouts, and are checked for
 * clashes after the last line read.
 */
#include "main/options.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "handler/key_names.h"
#include "platform/files.h"
#include "voxel/detail_tables.h"

// Filled by main before the platform is constructed from it.
COptions gameOptions;

namespace {

// The help and the error messages in OPTIONS spell out these limits as text, so a changed number
// must be changed there too.
constexpr int MAX_SCALE = 16;
constexpr int MIN_FPS = 10, MAX_FPS = 1000;
constexpr int MAX_DEAD_ZONE = 50;
constexpr int MAX_SETTINGS_LINES = 1000;

// A whole number from lo to hi, all of the text.
bool ParseInt(const char* v, int lo, int hi, int& out)
{
    // strtol turns an empty text into 0 without complaint, which a range that starts at 0, such as
    // deadzone's, would accept.
    if (*v == '\0')
        return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old error would refuse
    // a good number. A text such as "4x" stops at the x and fails the test of *end; out is written
    // on success alone.
    errno = 0;
    const long n = strtol(v, &end, 10);
    if (errno != 0 || *end != '\0' || n < lo || n > hi)
        return false;
    out = static_cast<int>(n);
    return true;
}

// A settings file's yes/no; the command line gives a flag without a value, as "1".
bool ParseBool(const char* v, bool& out)
{
    // The comparison is case-sensitive: "Yes" is neither yes nor no, and out keeps its value then.
    for (const char* yes : {"1", "yes", "true", "on"})
        if (strcmp(v, yes) == 0)
            return out = true;
    for (const char* no : {"0", "no", "false", "off"})
        if (strcmp(v, no) == 0) {
            out = false;
            return true;
        }
    return false;
}

// A file or directory name, any but the empty one.
const char* TakePath(const char* v, std::string& out)
{
    // Follows the convention of the parse functions: null for success, else words that complete
    // "--NAME needs ...".
    if (*v == '\0')
        return "a file name";
    out = v;
    return nullptr;
}

// One option. A parse function returns null when it took the value, else what the
// value must be ("a whole number from 1 to 16").
struct OptionRow {
    const char* name;      // "--NAME" on the command line, "NAME =" in the settings file
    const char* arg;       // the value's name in the help ("N"), null for a flag
    bool inSettings;       // may be set in the settings file
    const char* help;
    // The returned text is printed after the call, so it must outlive it; string literals do. The
    // rows use lambdas without captures, as a plain function pointer can hold nothing else.
    const char* (*parse)(COptions& o, const char* value);
    // The value may be left out on the command line (the parse then gets ""): the next
    // argument is taken only when it is no option.
    bool optionalArg = false;
    // An option given more than once adds up; the first time in a command line or file it
    // starts afresh, so the command line replaces the file's list.
    void (*fresh)(COptions& o) = nullptr;
};

// "--ghost", "--ghost N", "--ghost FILE"; in the file also yes and no.
const char* ParseGhost(COptions& o, const char* v)
{
    bool on = true;
    // A "no" drops the ghosts collected so far and counts as success; a later ghost in the same
    // command line or file starts adding again.
    if (*v != '\0' && ParseBool(v, on) && !on) {
        o.ghosts.clear();
        return nullptr;
    }
    std::string choice = "best";
    int entry = 0;
    if (*v != '\0' && !ParseBool(v, on)) {
        // Digits alone make an entry number, anything else a file: "12" is checked against the
        // range, "16" is refused, "12.flight" is a file name. The number serves the check only;
        // the list keeps the text, which GhostIsFile sorts out again by the same rule.
        if (strspn(v, "0123456789") == strlen(v)) {
            if (!ParseInt(v, 1, 15, entry))
                return "an entry of the hall of fame from 1 to 15";
            choice = v;
        } else {
            choice = v;  // a recording's file
        }
    }
    // Tested after the value itself, so a bad entry number gets its own message even when the list
    // is full.
    if (o.ghosts.size() >= MAX_GHOSTS)
        return "to be given at most three times (three ghosts at once)";
    o.ghosts.push_back(choice);
    return nullptr;
}

// The help lists the rows in this order, and a row's index also finds its flag in the `given`
// arrays. The array size must equal the number of rows: a larger one would leave rows with a null
// name, which FindOption hands to strlen.
const std::array<OptionRow, 16> OPTIONS{{
    {"fullscreen", nullptr, true, "start on the whole screen",
     [](COptions& o, const char* v) -> const char* {
         return ParseBool(v, o.fullscreen) ? nullptr : "yes or no";
     }},
    {"scale", "N", true, "a window of 320N x 240N pixels, N from 1 to 16 (default 4: 1280 x 960)",
     [](COptions& o, const char* v) -> const char* {
         return ParseInt(v, 1, MAX_SCALE, o.scale) ? nullptr : "a whole number from 1 to 16";
     }},
    {"record", "FILE", false, "write the session's keys and clock readings to FILE (a test aid: the tests play it back)",
     [](COptions& o, const char* v) -> const char* {
         return TakePath(v, o.recordPath);
     }},
    {"game-dir", "DIR", false, "play in DIR (made if missing), with the installed courses behind it",
     [](COptions& o, const char* v) -> const char* { return TakePath(v, o.gameDir); }},
    {"data-dir", "DIR", false, "read the courses and files that the game directory lacks from DIR",
     [](COptions& o, const char* v) -> const char* { return TakePath(v, o.dataDir); }},
    {"replay", "FILE|COURSE:N", false,
     "watch a flight recording, or the flight of entry N of a course's hall of fame",
     [](COptions& o, const char* v) -> const char* {
         // Just an empty value is refused here; whether it names a file or COURSE:N is not decided
         // at this point.
         if (*v == '\0')
             return "a recording or COURSE:N";
         o.replay = v;
         return nullptr;
     }},
    {"ghost", "[N|FILE|online]", true,
     "race against the ghost of the course's best recorded flight, of entry N of its hall of fame, of "
     "the recording FILE, or of the online record (with a server set); up to three times, each ghost in a "
     "colour of its own",
     ParseGhost, true, [](COptions& o) { o.ghosts.clear(); }},
    {"splits", nullptr, true, "at each gate, the time against the ghost or the best recorded flight",
     [](COptions& o, const char* v) -> const char* {
         return ParseBool(v, o.splits) ? nullptr : "yes or no";
     }},
    {"instruments", nullptr, true, "airspeed and height over the ground in a corner of the flight picture",
     [](COptions& o, const char* v) -> const char* {
         return ParseBool(v, o.instruments) ? nullptr : "yes or no";
     }},
    {"platform-check", nullptr, false, "show a check screen of the window, keys and joystick instead",
     [](COptions& o, const char* v) -> const char* {
         return ParseBool(v, o.platformCheck) ? nullptr : "yes or no";
     }},
    {"detail", "N", true, "draw flights at N times the resolution, N = 1, 2, 4 or 8 (default 1: 320 x 200)",
     [](COptions& o, const char* v) -> const char* {
         int n = 0;
         // n & (n - 1) clears the lowest set bit, so it is 0 for powers of two: 8 & 7 = 0 passes,
         // 6 & 5 = 4 is refused. The local n keeps a refused number out of o.detail.
         if (!ParseInt(v, 1, MAX_DETAIL, n) || (n & (n - 1)) != 0)
             return "1, 2, 4 or 8";
         o.detail = n;
         return nullptr;
     }},
    {"view-distance", "CELLS", true, "from detail 2 on, see CELLS world units far, 150 to 400 (default 150)",
     [](COptions& o, const char* v) -> const char* {
         return ParseInt(v, VIEW_DISTANCE, MAX_VIEW_DISTANCE, o.viewDistance) ? nullptr
                                                                              : "a whole number from 150 to 400";
     }},
    {"fps", "N", true, "draw at most N flight frames a second, 10 to 1000 (default: no limit)",
     [](COptions& o, const char* v) -> const char* {
         return ParseInt(v, MIN_FPS, MAX_FPS, o.fps) ? nullptr : "a whole number from 10 to 1000";
     }},
    {"deadzone", "PERCENT", true, "read the joystick within PERCENT of its travel from the centre as centred, 0 to 50 (default 0)",
     [](COptions& o, const char* v) -> const char* {
         return ParseInt(v, 0, MAX_DEAD_ZONE, o.deadZone) ? nullptr : "a whole number from 0 to 50";
     }},
    {"server", "URL", true, "also send new hall-of-fame entries to the online hall of fame at URL, in the background",
     [](COptions& o, const char* v) -> const char* {
         if (strncmp(v, "http://", 7) != 0 && strncmp(v, "https://", 8) != 0)
             return "an address starting with http:// or https://";
         o.server = v;
         return nullptr;
     }},
    {"virtual-joystick", "KIND:FILE", false, "for tests: a simulated controller or joystick, driven by lines added to FILE",
     [](COptions& o, const char* v) -> const char* {
         // The prefix is kept in the stored value, so whoever reads virtualJoystick can still tell
         // the two kinds apart.
         if (strncmp(v, "controller:", 11) != 0 && strncmp(v, "joystick:", 9) != 0)
             return "controller:FILE or joystick:FILE";
         o.virtualJoystick = v;
         return nullptr;
     }},
}};

// Takes a length because the name in "--scale=4" is followed by '=' and not by a terminator. The
// lengths must be equal, so abbreviations such as "--full" find nothing.
const OptionRow* FindOption(const char* name, size_t len)
{
    for (const OptionRow& row : OPTIONS)
        if (strlen(row.name) == len && strncmp(row.name, name, len) == 0)
            return &row;
    return nullptr;
}

void PrintHelp()
{
    fputs("Usage: kalven [OPTION]...\n"
          "Started in a directory that holds a course list \"levels\", plays there (courses,\n"
          "colours, shapes and hall of fame files). Installed and started anywhere else, plays\n"
          "in the game directory ${XDG_DATA_HOME:-~/.local/share}/kalven, which keeps the\n"
          "player's hall of fame files, edited courses and settings; every file it lacks is\n"
          "read from the installed courses.\n\n",
          stdout);
    for (const OptionRow& row : OPTIONS) {
        char left[40];
        // "--view-distance CELLS" has 21 characters, one more than the column, and so goes on a
        // line of its own; "--scale N" with 9 shares its line with the text.
        snprintf(left, sizeof left, "--%s%s%s", row.name, row.arg ? " " : "", row.arg ? row.arg : "");
        // An option too wide for the column puts its text on the next line, as GNU tools do.
        if (strlen(left) > 20)
            printf("  %s\n  %-20s %s\n", left, "", row.help);
        else
            printf("  %-20s %s\n", left, row.help);
    }
    printf("  %-20s %s\n  %-20s %s\n", "--help", "show this and exit", "--version",
           "show the version and exit");
    printf("\nThe settings file %s in the game directory may set the same options as\n"
           "\"name = value\" lines (flags as yes or no):", SETTINGS_FILE);
    // Taken from the same inSettings flag that ReadSettings tests, so the list and the accepted
    // names cannot drift apart.
    for (const OptionRow& row : OPTIONS)
        if (row.inSettings)
            printf(" %s", row.name);
    fputs(".\nOptions on the command line win over the file.\n"
          "\nIn the window: F1 shows the help (in the menu and in an editing flight),\n"
          "Alt+Enter or F11 toggles full screen, F12 saves a screenshot\n"
          "(kalven-0001.png, kalven-0002.png, ...) in the game directory. While a replay\n"
          "plays, Space pauses, cursor left and right halve and double its speed, Page Down\n"
          "and Page Up jump 10 s on and back, Home goes to the start, Esc stops. In the menu,\n"
          "F2 chooses keys of your own (kept as keyboard1-pitch-up = W ... lines of the\n"
          "settings file) and H shows the hall of fame of the course under the cursor.\n"
          "The flights behind the hall of fame are kept in replays/ (COURSE-01.flight ...).\n",
          stdout);
}

// Trims blanks at both ends, in place.
char* Trim(char* s)
{
    // The result points into the caller's buffer. Carriage returns are cut at the end, which is
    // what makes files with CR LF line ends work, as ReadSettingsLine takes off the line feed
    // alone.
    while (*s == ' ' || *s == '\t')
        ++s;
    char* end = s + strlen(s);
    while (end > s && (end[-1] == ' ' || end[-1] == '\t' || end[-1] == '\r' || end[-1] == '\n'))
        --end;
    *end = '\0';
    return s;
}

// A "keyboardN-ACTION = KEY" line; false when the key is no key line at all.
bool ReadKeyLine(const char* path, int lineNo, const char* key, const char* value, COptions& options,
                 std::array<std::array<int, KEY_ACTIONS>, KEY_LAYOUTS>& lines, int& reports)
{
    // The return value says whether the line was a key line, not whether it was accepted: a
    // refused key also returns true, or the caller would report the line again as an unknown key.
    int layout = 0, action = 0;
    if (!ParseKeySettingName(key, layout, action))
        return false;
    const int code = KeyCodeOf(value);
    if (code < 0) {
        fprintf(stderr, "%s:%d: %s needs a key as SDL names it (W, Up, Keypad 8, Right Shift ...), not '%s'; ignored\n",
                path, lineNo, key, value);
        ++reports;
    } else if (const char* reason = ReservedKeyReason(code)) {
        fprintf(stderr, "%s:%d: %s cannot be %s: it %s; ignored\n", path, lineNo, key, KeyNameOf(code), reason);
        ++reports;
    } else {
        // A later line for the same action replaces both the key and the line number. An entry
        // left at 0 marks an action that the file does not set, which CheckKeyConflicts relies on.
        options.keys.key[layout][action] = static_cast<uint8_t>(code);
        lines[layout][action] = lineNo;
    }
    return true;
}

// Two actions on one key: said for each line that made it so, and every key as shipped.
int CheckKeyConflicts(const char* path, COptions& options,
                      const std::array<std::array<int, KEY_ACTIONS>, KEY_LAYOUTS>& lines)
{
    int reports = 0;
    for (int l = 0; l < KEY_LAYOUTS; ++l)
        for (int a = 0; a < KEY_ACTIONS; ++a) {
            int otherLayout = 0, otherAction = 0;
            // Actions without a line are passed over, so a clash between a line and an untouched
            // shipped key is reported from the line's side, where there is a line number to name.
            const int code = options.keys.key[l][a];
            if (lines[l][a] == 0 || !options.keys.FindUser(code, otherLayout, otherAction, l, a))
                continue;
            fprintf(stderr, "%s:%d: %s is the key of both %s and %s; the shipped keys are used\n", path,
                    lines[l][a], KeyNameOf(code), KeySettingName(l, a).c_str(),
                    KeySettingName(otherLayout, otherAction).c_str());
            ++reports;
        }
    // Reset after the loop, so that all clashes are judged on the same layouts. One clash gives up
    // the file's other keys as well.
    if (reports > 0)
        options.keys = CKeyLayouts{};
    return reports;
}

}  // namespace

// Returns -1 to go on, or the exit status for main: 0 after the help or version, 2 after an error.
// Arguments before a bad one have already been stored in options by then.
int ParseOptions(int argc, char** argv, COptions& options, const char* version)
{
    // Local to the call, so the second pass in main empties the ghost list again before adding to
    // it; otherwise the ghosts of the first pass and of the file would pile up to the limit.
    std::array<bool, OPTIONS.size()> given{};
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // Acted on when reached: an unknown argument further left still ends with status 2.
        if (strcmp(arg, "--help") == 0 || strcmp(arg, "-h") == 0) {
            PrintHelp();
            return 0;
        }
        if (strcmp(arg, "--version") == 0) {
            printf("kalven %s\n", version);
            return 0;
        }
        // The first '=' splits the argument, so a value may contain more of them. In "--scale=4"
        // eq is at offset 7, and 7 - 2 gives the 5 characters of "scale".
        const char* eq = strncmp(arg, "--", 2) == 0 ? strchr(arg + 2, '=') : nullptr;
        const OptionRow* row =
            strncmp(arg, "--", 2) == 0 ? FindOption(arg + 2, eq ? eq - arg - 2 : strlen(arg + 2)) : nullptr;
        if (!row) {
            fprintf(stderr, "kalven: unknown argument '%s' (try --help)\n", arg);
            return 2;
        }
        const char* value = "1";
        if (row->optionalArg) {
            value = eq ? eq + 1 : (i + 1 < argc && argv[i + 1][0] != '-' ? argv[++i] : "");
        } else if (row->arg) {
            // Unlike an optional value, a required one is taken even if it starts with '-', so
            // "--deadzone -5" reaches the range check and gets its message.
            value = eq ? eq + 1 : (i + 1 < argc ? argv[++i] : nullptr);
        } else if (eq) {
            value = nullptr;  // a flag takes no value on the command line
        }
        // Null means two things here: a value given to a flag, which is refused now, or a missing
        // required value, which is left to the parser below.
        if (!value && !row->arg) {
            fprintf(stderr, "kalven: --%s takes no value\n", row->name);
            return 2;
        }
        if (row->fresh && !given[row - OPTIONS.data()]) {
            given[row - OPTIONS.data()] = true;
            row->fresh(options);
        }
        COptions scratch;  // a missing value gets the message of an empty one
        // The parser of a row with a required value must refuse "", as they all do; if one
        // accepted it, a value missing at the end of the command line would pass unnoticed.
        if (const char* problem = value ? row->parse(options, value) : row->parse(scratch, "")) {
            fprintf(stderr, "kalven: --%s needs %s\n", row->name, problem);
            return 2;
        }
    }
    return -1;
}

namespace {

// One line of the settings file, its end taken off, bytes counted (not strings): a NUL
// byte is a byte of its line like any other, and never ends it. tooLong: the line had
// more than size - 1 bytes (the rest is skipped). False at the end of the file.
bool ReadSettingsLine(FILE* fp, char* line, size_t size, size_t& length, bool& tooLong, bool& nul)
{
    length = 0;
    tooLong = nul = false;
    // An int, because a char could not tell the byte 0xFF from EOF.
    int c;
    bool any = false;
    while ((c = getc(fp)) != EOF) {
        any = true;
        if (c == '\n')
            break;
        // One byte is kept for the terminator: with the caller's 512, 511 bytes are stored and the
        // next sets tooLong. Reading goes on to the line feed, so the following call starts on a
        // fresh line and the line numbers stay right.
        if (length + 1 >= size) {
            tooLong = true;
            continue;
        }
        nul = nul || c == '\0';
        line[length++] = static_cast<char>(c);
    }
    line[length] = '\0';
    // True for a blank line and for a last line without a line feed, since both consumed at least
    // one byte.
    return any;
}

}  // namespace

// Returns the number of reports made; 0 also when there is no file to open, and options is then
// untouched.
int ReadSettings(const char* path, COptions& options)
{
    FilePtr fp = OpenRegularFile(path);
    if (!fp)
        return 0;
    int reports = 0;
    std::array<std::array<int, KEY_ACTIONS>, KEY_LAYOUTS> keyLines{};
    std::array<bool, OPTIONS.size()> given{};
    char line[512];
    size_t length = 0;
    bool tooLong = false, nul = false;
    for (int lineNo = 1; ReadSettingsLine(fp.get(), line, sizeof line, length, tooLong, nul); ++lineNo) {
        if (lineNo > MAX_SETTINGS_LINES) {
            fprintf(stderr, "%s:%d: more than %d lines, the rest ignored\n", path, lineNo, MAX_SETTINGS_LINES);
            // The lines read so far stay in force, so their keys still need the clash check; the 1
            // counts the message just printed.
            return reports + 1 + CheckKeyConflicts(path, options, keyLines);
        }
        if (tooLong) {
            fprintf(stderr, "%s:%d: line too long, ignored\n", path, lineNo);
            ++reports;
            continue;
        }
        // The string functions below would stop at the NUL and silently drop the rest of the line.
        if (nul) {
            fprintf(stderr, "%s:%d: a NUL byte in the line, ignored\n", path, lineNo);
            ++reports;
            continue;
        }
        // Cuts at the first '#' wherever it stands, so a value cannot contain one. WithKeyLines
        // cuts lines the same way when it looks for old key lines to replace.
        if (char* hash = strchr(line, '#'))
            *hash = '\0';
        char* text = Trim(line);
        if (*text == '\0')
            continue;
        char* eq = strchr(text, '=');
        if (!eq) {
            fprintf(stderr, "%s:%d: not a \"key = value\" line, ignored\n", path, lineNo);
            ++reports;
            continue;
        }
        *eq = '\0';
        const char* key = Trim(text);
        const char* value = Trim(eq + 1);
        if (ReadKeyLine(path, lineNo, key, value, options, keyLines, reports))
            continue;
        const OptionRow* row = FindOption(key, strlen(key));
        // An option for the command line alone, such as record, is reported just like an unknown
        // name.
        if (!row || !row->inSettings) {
            fprintf(stderr, "%s:%d: unknown key '%s', ignored\n", path, lineNo, key);
            ++reports;
            continue;
        }
        // Runs on options itself, before the trial copy is made, so the list starts empty even if
        // this first value is then refused.
        if (row->fresh && !given[row - OPTIONS.data()]) {
            given[row - OPTIONS.data()] = true;
            row->fresh(options);
        }
        COptions trial = options;  // a bad value leaves the option as it was
        if (const char* problem = row->parse(trial, value)) {
            fprintf(stderr, "%s:%d: %s needs %s, not '%s'; ignored\n", path, lineNo, key, problem, value);
            ++reports;
            continue;
        }
        options = trial;
    }
    // Clashes wait until the end because two lines that swap keys clash in between: after the
    // first line both actions share a key, after the second they do not.
    return reports + CheckKeyConflicts(path, options, keyLines);
}

bool GhostIsFile(const std::string& choice)
{
    // "12" is an entry and "12a" a file; an empty choice is no file either, as the search finds
    // nothing in it. A recording whose name is just "best" or digits can be given with a path, as
    // "./best".
    return choice != "best" && choice != ONLINE_GHOST && choice.find_first_not_of("0123456789") != std::string::npos;
}
