// The game program in the browser: the game directory is /game (kept in the browser's
// storage by web_storage.js), the shipped data is preloaded in /data; then the main cycle,
// or a recording watched when the page asked for it. Also what the page asks of the game
// while it runs.
#include <dirent.h>
#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "main/game.h"
#include "main/globals.h"
#include "main/highscores.h"
#include "main/levels.h"
#include "main/options.h"
#include "platform/files.h"
#include "platform/null_platform.h"
#include "platform/web/web_platform.h"
#include "replay/recordings.h"
#include "replay/replays.h"
#include "replay/watch.h"

EM_JS(int, web_option_uncapped, (), { return KalvenWeb.uncapped ? 1 : 0; });
// What the page asked this run to do (Module.start): "watch" a recording (COURSE:N, or a
// file the page put in /tmp), or "race" the ghost of COURSE:N. False when not asked.
EM_JS(int, web_start_request, (const char* what, char* out, int size), {
    var v = Module['start'] && Module['start'][UTF8ToString(what)];
    if (typeof v !== 'string' || v.length === 0)
        return 0;
    stringToUTF8(v, out, size);
    return 1;
});

namespace {

constexpr int UNCAPPED_FPS = 1000;  // the most the settings file takes: as good as no cap

// The options a browser starts from before kalven.cfg: the flight waits for the display's
// refresh unless the file sets a frame rate.
COptions WebDefaultOptions()
{
    COptions o;
    o.fps = FPS_PER_REFRESH;
    return o;
}

// What a flight takes of the settings read.
void TakeFlightSettings(const COptions& read, WebPlatform& platform)
{
    gameOptions.detail = read.detail;
    gameOptions.viewDistance = read.viewDistance;
    gameOptions.fps = read.fps;
    gameOptions.deadZone = read.deadZone;
    gameOptions.ghosts = read.ghosts;
    gameOptions.splits = read.splits;
    gameOptions.instruments = read.instruments;
    platform.SetFrameRate(read.fps >= UNCAPPED_FPS ? FPS_UNCAPPED : read.fps > 0 ? read.fps : FPS_PER_REFRESH);
}

std::string StartRequest(const char* what)
{
    char buf[300];
    return web_start_request(what, buf, sizeof buf) ? buf : "";
}

// Watching a recording is a run of its own, as on the desktop: the page starts again
// after it. Its verdict goes to standard output, its problem to standard error.
int Watch(const std::string& what)
{
    CFlightRecording recording;
    std::string problem;
    if (!PrepareReplay(what, recording, problem)) {
        fprintf(stderr, "kalven: %s\n", problem.c_str());
        return 0;
    }
    return WatchReplay(recording);
}

// The ghost of entry N of a course, raced from the menu, which opens on that course.
void RaceGhost(const std::string& entryName)
{
    std::string course;
    int entry = 0;
    if (!NamesEntry(entryName, course, entry))
        return;
    gameOptions.ghosts = {std::to_string(entry)};
    ReadLevels("levels");
    for (int i = 0; i < levels; ++i)
        if (course == levfnames[i])
            chooselevel = i;
}

}  // namespace

// --- What the page asks of the game between two of its waits (it is single-threaded, so
// nothing else runs meanwhile): the recordings kept behind the halls of fame, a settings
// file checked and applied, a screenshot. Every reader is the game's own.

namespace {

std::string answer;  // the last text answer, read by the page before its next call

// "COURSE-NN.flight" as the game names the recording of entry NN of COURSE's table.
bool RecordingOf(const std::string& file, std::string& course, int& entry)
{
    const size_t dash = file.rfind('-');
    if (dash == std::string::npos || dash == 0)
        return false;
    course = file.substr(0, dash);
    entry = std::atoi(file.c_str() + dash + 1);
    return entry >= 1 && entry <= HALL_OF_FAME_ENTRIES && ReplayPath(course, entry) == std::string(REPLAYS_DIR) + "/" + file;
}

}  // namespace

extern "C" {

// One line "COURSE\tENTRY\tNAME\tTIME" for each recording kept behind an entry of a hall
// of fame, by course and entry.
EMSCRIPTEN_KEEPALIVE const char* KalvenListReplays()
{
    struct Row {
        std::string course;
        int entry;
    };
    std::vector<Row> rows;
    if (DIR* d = opendir(REPLAYS_DIR)) {
        while (const dirent* e = readdir(d)) {
            Row r;
            if (RecordingOf(e->d_name, r.course, r.entry))
                rows.push_back(r);
        }
        closedir(d);
    }
    std::sort(rows.begin(), rows.end(),
              [](const Row& a, const Row& b) { return a.course != b.course ? a.course < b.course : a.entry < b.entry; });
    answer.clear();
    std::string tableOf;
    std::vector<HallOfFameEntry> table;
    for (const Row& r : rows) {
        if (r.course != tableOf) {
            table = ReadHallOfFame(r.course.c_str());
            tableOf = r.course;
        }
        for (const HallOfFameEntry& h : table) {
            if (h.entry != r.entry)
                continue;
            char time[32];
            snprintf(time, sizeof time, "%.2f", static_cast<double>(h.time));
            answer += r.course + '\t' + std::to_string(r.entry) + '\t' + h.name + '\t' + time + '\n';
        }
    }
    return answer.c_str();
}

// The settings file the page put at /tmp/kalven-check.cfg read as the game reads
// kalven.cfg; its reports go to standard error, as the game's. Returns their number.
EMSCRIPTEN_KEEPALIVE int KalvenCheckSettings()
{
    COptions scratch = WebDefaultOptions();
    return ReadSettings("/tmp/kalven-check.cfg", scratch);
}

// What kalven.cfg sets of the page's settings, as "detail view-distance fps deadzone
// ghost": fps -1 for one frame per display refresh; ghost 1 when the course's best is raced.
EMSCRIPTEN_KEEPALIVE const char* KalvenSettingsNow()
{
    COptions read = WebDefaultOptions();
    ReadSettings(SETTINGS_FILE, read);
    const bool best = read.ghosts.size() == 1 && read.ghosts[0] == "best";
    answer = std::to_string(read.detail) + ' ' + std::to_string(read.viewDistance) + ' ' + std::to_string(read.fps) +
             ' ' + std::to_string(read.deadZone) + ' ' + (best ? "1" : "0");
    return answer.c_str();
}

// kalven.cfg read again; what a flight takes from it holds from the next flight on.
EMSCRIPTEN_KEEPALIVE void KalvenApplySettings()
{
    COptions read = WebDefaultOptions();
    ReadSettings(SETTINGS_FILE, read);
    if (WebPlatform* p = WebPlatform::Current())
        p->BetweenFlights([read, p] { TakeFlightSettings(read, *p); });
}

// The picture on screen as the desktop's F12 saves it, handed to the page as a PNG.
EMSCRIPTEN_KEEPALIVE void KalvenScreenshot()
{
    if (WebPlatform* p = WebPlatform::Current())
        p->Screenshot();
}

}  // extern "C"

int main()
{
    // The runtime starts with a mask that leaves new files unreadable (mode 0); the game
    // makes its files as a desktop does.
    umask(022);
    if (chdir("/game") != 0) {
        fprintf(stderr, "kalven: no game directory\n");
        return 1;
    }
    dataDirectory = "/data";
    gameOptions = WebDefaultOptions();
    ReadSettings(SETTINGS_FILE, gameOptions);
    const std::string watch = StartRequest("watch");
    RaceGhost(StartRequest("race"));
    int result = 0;
    {
        WebPlatform platform(web_option_uncapped() != 0);
        TakeFlightSettings(gameOptions, platform);
        pPlatform = &platform;
        const CRecordingsInstalled recordings;
        result = watch.empty() ? RunGame() : Watch(watch);
        pPlatform = &nullPlatform;
    }
    // The page learns of the end through the runtime's exit, as of a fatal error's.
    exit(result);
}
