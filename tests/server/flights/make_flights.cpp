// kalven-test-flights DATA OUT COUNT: COUNT different flights of the real game through the
// first course of DATA (the flat test course), each kept as the hall of fame keeps it,
// written to OUT/flight-NNN.flight; and OUT/minute.flight, a minute at about 8600 frames a
// second that finishes. For the server's load script, which needs real recordings that
// each verify, many players' worth.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "main/game.h"
#include "main/globals.h"
#include "main/levels.h"
#include "object/world.h"
#include "platform/null_platform.h"
#include "platform/output.h"
#include "platform/recording.h"
#include "platform/scripted/scripted_platform.h"
#include "replay/flight_recorder.h"
#include "replay/flight_replay.h"
#include "replay/recordings.h"
#include "replay/replays.h"

namespace fs = std::filesystem;

namespace {

constexpr uint8_t ENTER = 28, ESC = 1, THRUST_UP = 0x35;
constexpr uint32_t TICK = 19886;

// One flight: thrust from frame `from` for `frames` frames, at 60 frames a second.
bool Fly(uint32_t from, uint32_t frames, const fs::path& out)
{
    fs::remove_all(REPLAYS_DIR);
    fs::remove(std::string(levfnames[0]) + ".HI");
    ScriptedPlatform platform;
    CRecordingsInstalled recordings;
    platform.clockStep = TICK;
    pPlatform = &platform;
    hasinitialized = 0;
    oldlevelname = nullptr;
    chooselevel = 0;
    choosehandler = 0;
    editing = 0;
    RemoveAllObject();
    platform.QueueScanCode(ENTER);
    platform.QueueKeyBytes({THRUST_UP}, from);
    platform.QueueKeyBytes({THRUST_UP | 0x80}, from + frames);
    platform.QueueKeyBytes({ESC}, 400);
    platform.QueueText("T\r");
    platform.QueueScanCode(ESC);
    RunGame();
    pPlatform = &nullPlatform;
    std::error_code ec;
    return fs::copy_file(ReplayPath(levfnames[0], 1), out, fs::copy_options::overwrite_existing, ec);
}

// A minute of the game's uncapped clock: thrust, a turn, Esc at the end; the finish as the
// first flight of it took it.
bool Minute(const fs::path& out)
{
    constexpr uint32_t FRAMES = 516000, CHECK_EVERY = FRAMES / 240;
    CFlightRecording r;
    r.course = levfnames[0];
    r.seed = levrandom[0];
    NoteCourseFiles(r, levfnames[0]);
    r.controls[0].kind = CSlotControl::KEYBOARD1;
    r.frames = FRAMES;
    uint32_t stamp = 1000, seed = 1;
    for (uint32_t i = 0; i <= FRAMES; ++i) {
        r.stamps.push_back(stamp);
        seed = seed * 1103515245u + 12345u;
        stamp += 100 + (seed >> 27);
    }
    r.keyBytes = {{2, 0x35}, {8600, 0xB5}, {100000, 0x4B}, {104000, 0xCB}, {FRAMES, 0x01}};
    std::set<uint32_t> at = {1, FRAMES};
    for (uint32_t f = CHECK_EVERY; f < FRAMES; f += CHECK_EVERY)
        at.insert(f);
    CReplayPlatform first(r, nullptr);
    first.onFrame = [&](uint32_t frame, int page) {
        if (at.count(frame))
            r.checks.push_back({frame, PageHash(page), StateHash()});
        return at.count(frame + 1) > 0;
    };
    InitializeGame();
    FlyRecording(r, first);
    if (!finished[0])
        return false;
    r.finishes = {{0, fintime[0]}};
    r.entrySlot = 0;
    return r.Write(out.string());
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: kalven-test-flights DATA OUT COUNT\n");
        return 2;
    }
    const fs::path out = fs::absolute(argv[2]);
    const int count = atoi(argv[3]);
    fs::create_directories(out);
    const fs::path work = out / "course";
    fs::create_directories(work);
    for (const auto& e : fs::directory_iterator(argv[1]))
        if (e.is_regular_file())
            fs::copy_file(e.path(), work / e.path().filename(), fs::copy_options::overwrite_existing);
    fs::current_path(work);
    consoleSilent = true;
    int made = 0;
    for (int i = 0; made < count && i < count * 4; ++i) {
        char name[32];
        snprintf(name, sizeof name, "flight-%03d.flight", made);
        // Thrust from another frame, or for another while: another flight every time.
        if (Fly(2 + static_cast<uint32_t>(i / 40), 20 + static_cast<uint32_t>(i % 40), out / name))
            ++made;
    }
    ReadLevels("levels");
    const bool minute = Minute(out / "minute.flight");
    fs::current_path(out);
    fs::remove_all(work);
    printf("%d flights and %s in %s\n", made, minute ? "a minute" : "no minute", out.c_str());
    return made == count && minute ? 0 : 1;
}
