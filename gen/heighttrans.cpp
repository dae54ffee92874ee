// The course's height-transformation file and the transformation of the raw heights.
#include "gen/heighttrans.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>

#include "gen/generate.h"
#include "gen/trnreader.h"
#include "gen/tunables.h"
#include "platform/files.h"
#include "platform/output.h"
#include "voxel/map.h"

namespace {

// The entry between control points (p, q) and (raw, fin), p < i < raw. The products are
// formed as the 32-bit machine forms them: wrapping, then truncating division.
int16_t Interpolate(int32_t i, int32_t p, int32_t q, int32_t raw, int32_t fin)
{
    const uint32_t sum = static_cast<uint32_t>(i - p) * static_cast<uint32_t>(fin) +
                         static_cast<uint32_t>(raw - i) * static_cast<uint32_t>(q);
    return static_cast<int16_t>(static_cast<int32_t>(sum) / (raw - p));
}

// The 18 header numbers in file order; the first one that fails ends the header.
void ReadTunables(CTrnReader& in)
{
    int32_t* const fields[18] = {
        &LIGHTREFLECTION, &SHADOWDARKNESS,
        &maxsteep[0], &maxsteep[1], &maxsteep[2], &maxsteep[3],
        &maxsteep[4], &maxsteep[5], &maxsteep[6], &maxsteep[7],
        &steepveg[0], &steepveg[1], &steepveg[2], &steepveg[3],
        &steepveg[4], &steepveg[5], &steepveg[6], &steepveg[7],
    };
    for (int32_t* field : fields)
        if (!in.Read(*field))
            return;
}

}  // namespace

void loadheighttrans(const char* fname)
{
    FilePtr fp = OpenDataFile(fname);
    if (!fp) {
        // The game's own words, then where it looked.
        const std::string text = "Can not open height-transformation table\n" + WhereLookedFor(fname);
        terminate(text.c_str());
    }
    CTrnReader in(fp.get());
    ReadTunables(in);
    if (LIGHTREFLECTION == 0) {
        // The light formula divides by it; one step per height unit is the nearest sense.
        ConsolePrintf("LIGHTREFLECTION of 0 in %.200s cannot be used, taking 1\n", fname);
        LIGHTREFLECTION = 1;
    }

    bool havePrevious = false;
    int32_t p = 0, q = 0;  // the previous control point
    int32_t raw, fin;
    int points = 0;
    while (in.Read(raw) && in.Read(fin)) {
        // A step up interpolates up to 1023 entries: a table of 1024 needs nothing like
        // this many points.
        if (++points > MAX_CONTROL_POINTS) {
            ConsolePrintf("%.200s: more than %d control points, the rest ignored\n", fname,
                          MAX_CONTROL_POINTS);
            break;
        }
        raw = std::clamp(raw, 0, 1023);
        if (!havePrevious) {
            htab[0] = static_cast<int16_t>(fin);
            q = fin;
            havePrevious = true;
        }
        for (int32_t i = p + 1; i < raw; ++i)  // nothing runs backward
            htab[i] = Interpolate(i, p, q, raw, fin);
        htab[raw] = static_cast<int16_t>(fin);
        p = raw;
        q = fin;
    }
    for (int32_t i = p + 1; i < 1024; ++i)
        htab[i] = static_cast<int16_t>(q);
}

void transheight()
{
    ConsolePrintf("Transforming heights...\n");
    // htab widened to every 16-bit height, so each cell is one look-up: below 0 is
    // htab[0], above 1023 is htab[1023].
    static std::array<int16_t, 65536> wide;  // indexed by the height's 16 bits
    std::fill(wide.begin(), wide.begin() + 32768, htab[1023]);
    std::copy(htab.begin(), htab.end(), wide.begin());
    std::fill(wide.begin() + 32768, wide.end(), htab[0]);
    for (uint16_t& cell : map)
        cell = static_cast<uint16_t>(wide[cell]);
}
