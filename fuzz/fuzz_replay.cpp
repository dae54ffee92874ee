// Flight recordings are passed from player to player. Besides not crashing, a recording
// the reader takes must hold what a replay relies on: readings within their counts, key
// bytes and checkpoints inside the flight, in order, and the four course files named.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/tempfile.h"
#include "replay/flight_file.h"

namespace {

void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = WriteFuzzFile("a.flight", data, size);
    CFlightRecording r;
    std::string error;
    if (!r.Read(path, error)) {
        if (error.rfind(path + ":", 0) != 0)
            Fail("a refusal does not name the file");
        return 0;
    }
    if (r.frames < 1 || r.frames > MAX_RECORDED_FRAMES || r.stamps.size() > MAX_RECORDED_STAMPS)
        Fail("counts out of range");
    uint32_t last = 0;
    for (const auto& k : r.keyBytes) {
        if (k.frame < last || k.frame > r.frames)
            Fail("a key byte outside the flight or out of order");
        last = k.frame;
    }
    last = 0;
    for (const auto& c : r.checks) {
        if (c.frame <= last || c.frame > r.frames)
            Fail("a checkpoint outside the flight or out of order");
        last = c.frame;
    }
    if (r.files.size() < 4)
        Fail("course files missing");
    // What was read writes back and reads again the same.
    const std::string again = FuzzDir() + "/b.flight";
    CFlightRecording s;
    if (!r.Write(again) || !s.Read(again, error) || s.stamps != r.stamps || s.frames != r.frames)
        Fail("a recording read does not write back the same");
    return 0;
}
