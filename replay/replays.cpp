#include "replay/replays.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "replay/flight_file.h"
#include "platform/platform.h"

std::string ReplayPath(const std::string& course, int entry)
{
    char name[16];
    snprintf(name, sizeof name, "-%02d.flight", entry);
    return std::string(REPLAYS_DIR) + "/" + course + name;
}

void KeepReplays(const std::string& course, const std::array<int, HALL_OF_FAME_ENTRIES>& from,
                 const CFlightRecording* flight)
{
    // Without a recording to keep and no directory yet there is nothing to move either.
    struct stat st {};
    if (!flight && stat(REPLAYS_DIR, &st) != 0)
        return;
    if (mkdir(REPLAYS_DIR, 0755) != 0 && errno != EEXIST) {
        fprintf(stderr, "kalven: cannot make the directory %s for the hall of fame's recordings\n", REPLAYS_DIR);
        return;
    }
    // Rows only ever move down the table, so renaming from the bottom up never overwrites
    // a recording that is still to move.
    std::array<bool, HALL_OF_FAME_ENTRIES> kept{};
    for (const int old : from)
        if (old >= 0 && old < HALL_OF_FAME_ENTRIES)
            kept[old] = true;
    for (int old = 0; old < HALL_OF_FAME_ENTRIES; ++old)
        if (!kept[old])
            remove(ReplayPath(course, old + 1).c_str());
    for (int row = HALL_OF_FAME_ENTRIES - 1; row >= 0; --row) {
        const int old = from[row];
        if (old >= 0 && old != row)
            rename(ReplayPath(course, old + 1).c_str(), ReplayPath(course, row + 1).c_str());
    }
    // A backend keeping the game directory in a store of its own learns of the moves.
    pPlatform->FileWritten(REPLAYS_DIR);
    for (int row = 0; row < HALL_OF_FAME_ENTRIES; ++row) {
        if (from[row] >= 0)
            continue;
        const std::string path = ReplayPath(course, row + 1);
        if (!flight) {
            remove(path.c_str());
            continue;
        }
        CFlightRecording entry = *flight;
        entry.entrySlot = -1 - from[row];
        if (!entry.Write(path))
            fprintf(stderr, "kalven: cannot write the recording %s\n", path.c_str());
    }
}
