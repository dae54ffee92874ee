/*
 * Compares a flight flown again with its recording and turns the outcome into a report and one
 * reason line. JudgeReplay takes the finishes from the globals finished and fintime and the rest
 * from the replay platform, so it has to run before another flight changes those globals.
 * Finishes, checkpoints and length are compared in that order, and an empty reason at the end is
 * what makes the verdict ok.
 */
#include "replay/verdict.h"

#include <cstdio>

#include "main/globals.h"
#include "replay/flight_replay.h"

namespace {

constexpr double PIT_HZ = 1193181.667;  // clock units a second

// printf into a string.
template <typename... A>
void Add(std::string& out, const char* format, A... a)
{
    // Text past 255 characters is cut by snprintf, so longer pieces have to be added in parts or
    // straight to out.
    char line[256];
    snprintf(line, sizeof line, format, a...);
    out += line;
}

}  // namespace

CReplayVerdict JudgeReplay(const CFlightRecording& r, const CReplayPlatform& replay)
{
    CReplayVerdict v;
    std::string& out = v.report;
    // The first line that tells a difference becomes the reason.
    auto differs = [&v, &out](size_t from) {
        // The reason is copied out of the report from offset from, so both always carry the same
        // words. Later differences still reach the report but leave the reason alone.
        if (v.reason.empty()) {
            v.reason = out.substr(from);
            while (!v.reason.empty() && v.reason.back() == '\n')
                v.reason.pop_back();
        }
    };
    // Stopped by the viewer, the flight never reached its finishes and its last frames.
    const bool whole = !replay.stopped;
    for (int slot = 0; whole && slot < 2; ++slot) {
        const CFlightRecording::Finish* rec = nullptr;
        // Without a match rec stays null, which means the recording has no finish for this player.
        for (const auto& f : r.finishes)
            if (f.slot == slot)
                rec = &f;
        const size_t from = out.size();
        if (finished[slot]) {
            Add(out, "player %d finished in %.2f s (%.9g)", slot + 1, static_cast<double>(fintime[slot]),
                static_cast<double>(fintime[slot]));
            // The times must be equal to the last bit, as the same flight gives the same float.
            // Two times can both read 41.27 s and still differ, hence the %.9g beside it, which
            // tells any two floats apart.
            if (!rec || rec->time != fintime[slot]) {
                if (rec)
                    Add(out, ", recorded %.9g\n", static_cast<double>(rec->time));
                else
                    out += ", recorded as not finished\n";
                differs(from);
            } else {
                out += ", as recorded\n";
            }
        } else if (rec) {
            Add(out, "player %d did not finish, recorded %.9g\n", slot + 1, static_cast<double>(rec->time));
            differs(from);
        }
    }
    if (!replay.SamePages())
        Add(out, "pages not compared: recorded at detail %d and view distance %d\n", r.detail, r.viewDistance);
    size_t from = out.size();
    Add(out, "%u of %zu checkpoints compared", replay.checksCompared, r.checks.size());
    if (replay.mismatches > 0) {
        Add(out, ", %u differ: the first at frame %u (its %s)\n", replay.mismatches, replay.firstMismatch,
            replay.pageMismatch ? "page" : "gliders");
        v.firstMismatch = replay.firstMismatch;
        // The checkpoint names the frame where the flight first went another way: the
        // reason, before any time that differs because of it.
        v.reason.clear();
        differs(from);
    } else {
        out += replay.checksCompared == r.checks.size() ? ", all match\n" : "\n";
        // Fewer comparisons than recorded checkpoints, say 5 of 8, fail a whole flight even with
        // no mismatch; for a stopped one they are expected.
        if (whole && replay.checksCompared != r.checks.size())
            differs(from);
    }
    from = out.size();
    if (replay.ranOut)
        Add(out, "the recording stops at frame %u of %u, before the flight ended\n", replay.ranOutFrame, r.frames);
    else if (replay.endedEarly)
        Add(out, "the flight ended at frame %u, the recording goes on to frame %u\n", replay.frames, r.frames);
    else if (whole && replay.frames != r.frames)
        Add(out, "%u frames flown, %u recorded\n", replay.frames, r.frames);
    if (out.size() != from)
        differs(from);
    // A step of 0 means there is no median, and the test also keeps it out of the division. A step
    // of 19886 gives 1193181.667 / 19886, printed as 60 frames a second.
    if (const uint32_t step = r.MedianClockStep())
        Add(out, "median clock step %u (%.0f frames a second)\n", step, PIT_HZ / step);
    v.ok = v.reason.empty();
    out += v.ok ? "the recording verifies\n" : "the recording does not verify\n";
    return v;
}

double MedianFrameRate(const CFlightRecording& r)
{
    const uint32_t step = r.MedianClockStep();
    return step ? PIT_HZ / step : 0;
}
