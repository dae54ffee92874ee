// A course's hall of fame "%s.HI" comes with course packs, and the game rewrites it. Each
// input is read as the table three ways: nobody finished (shown, not written), player one
// finished (name typed, table written), both finished; every table written must be one
// the game itself would write.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/tempfile.h"
#include "main/globals.h"
#include "main/highscores.h"
#include "platform/null_platform.h"
#include "replay/recordings.h"

namespace {

// Keys: any key is Esc; typed names are "AB" and Enter.
class FakePlatform : public CNullPlatform {
public:
    int typed = 0;
    int WaitChar() override
    {
        static const int keys[] = {'A', 'B', 13};
        return keys[typed++ % 3];
    }
};

FakePlatform platform;
std::string course;

void Fail(const char* what, const std::string& table)
{
    std::fprintf(stderr, "written table: %s\n----\n%s----\n", what, table.c_str());
    std::abort();
}

// Up to 15 records of a "%f" time below 1000000 and a name of at most 25 characters.
void CheckWritten(const std::string& table)
{
    size_t at = 0;
    int records = 0;
    while (at < table.size()) {
        const size_t timeEnd = table.find('\n', at);
        const size_t nameEnd =
            timeEnd == std::string::npos ? timeEnd : table.find('\n', timeEnd + 1);
        if (nameEnd == std::string::npos)
            Fail("record without its line ends", table);
        const std::string time = table.substr(at, timeEnd - at);
        float t;
        char rest;
        if (std::sscanf(time.c_str(), "%f%c", &t, &rest) != 1 || std::isnan(t) || t >= 1000000.0f)
            Fail("time line the game would not write", table);
        if (nameEnd - timeEnd - 1 > 25)
            Fail("name longer than 25 characters", table);
        at = nameEnd + 1;
        if (++records > 15)
            Fail("more than 15 records", table);
    }
}

void Run(int finishedOne, int finishedTwo)
{
    finished[0] = finishedOne;
    finished[1] = finishedTwo;
    fintime[0] = 50.0f;
    fintime[1] = 40.0f;
    platform.quitRequested = false;
    HighScores();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (course.empty()) {
        course = FuzzDir() + "/course";
        playlevelname = course.data();
        pPlatform = &platform;
        static CRecordings recordings;  // the kept replays follow the table, as in the game
        pFlightHooks = &recordings;
    }
    const std::string path = WriteFuzzFile("course.HI", data, size);
    const std::string given(reinterpret_cast<const char*>(data), size);

    Run(0, 0);
    if (ReadFuzzFile(path) != given)
        Fail("changed although nobody finished", ReadFuzzFile(path));

    Run(1, 0);
    std::string written = ReadFuzzFile(path);
    if (written != given)
        CheckWritten(written);

    WriteFuzzFile("course.HI", data, size);
    Run(1, 1);
    written = ReadFuzzFile(path);
    if (written != given)
        CheckWritten(written);
    return 0;
}
