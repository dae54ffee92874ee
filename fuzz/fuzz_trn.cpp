// A course's height-transformation file ".TRN" comes with course packs. Its numbers
// steer the whole generation (divisors, darkness, class numbers, final heights), so each
// input is read and then run through every generation step that uses what it set, on
// one fixed raw landscape.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz/tempfile.h"
#include "gen/generate.h"
#include "gen/heighttrans.h"
#include "gen/light.h"
#include "gen/random.h"
#include "gen/tunables.h"
#include "gen/vegetation.h"
#include "platform/output.h"
#include "voxel/map.h"

namespace {

// The program's state before the first course: the tunables' initial values and the
// raw heights of seed 1, taken once.
struct Start {
    int32_t lightReflection = LIGHTREFLECTION, shadowDarkness = SHADOWDARKNESS;
    std::array<int32_t, 8> maxSteep = maxsteep, steepVeg = steepveg;
    std::array<int16_t, 1024> heightTable = htab;
    std::array<uint16_t, MAP_CELLS> rawMap;
    uint32_t random;

    Start()
    {
        seedrandom(1);
        generateheight();
        rawMap = map;
        random = randomstate;
    }
    void Restore() const
    {
        LIGHTREFLECTION = lightReflection;
        SHADOWDARKNESS = shadowDarkness;
        maxsteep = maxSteep;
        steepveg = steepVeg;
        htab = heightTable;
        map = rawMap;
        randomstate = random;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    consoleSilent = true;  // progress lines
    static const Start start;
    start.Restore();
    const std::string path = WriteFuzzFile("course.TRN", data, size);
    loadheighttrans(path.c_str());
    // generate's steps after the raw heights, in its order.
    computelight();
    transheight();
    computeveg();
    computeshadow();
    compressdata();
    return 0;
}
