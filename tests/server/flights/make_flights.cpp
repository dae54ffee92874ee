// kalven-test-flights DATA OUT COUNT: COUNT different flights of the real game through the
// first course of DATA (the flat test course), each kept as the hall of fame keeps it,
// written to OUT/flight-NNN.flight; and OUT/minute.flight, a minute at about 8600 frames a
// second that finishes. For the server's load script, which needs real recordings that
// each verify, many players' worth.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "main/game.h"
#include "main/globals.h"
#include "main/levels.h"
#include "platform/output.h"
#include "replay/replays.h"
#include "tests/support/game_runs.h"

namespace fs = std::filesystem;

namespace {

// One flight: thrust from frame `from` for `frames` frames, at 60 frames a second.
bool Fly(uint32_t from, uint32_t frames, const fs::path& out)
{
    game_runs::FlyFirstCourse(levfnames[0], from, frames);
    std::error_code ec;
    return fs::copy_file(ReplayPath(levfnames[0], 1), out, fs::copy_options::overwrite_existing, ec);
}

// A minute of the game's uncapped clock: thrust, a turn, Esc at the end; the finish as the
// first flight of it took it.
bool Minute(const fs::path& out)
{
    InitializeGame();
    CFlightRecording r = game_runs::MinuteFlight();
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
