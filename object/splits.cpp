/*
 * Records when each glider's goal changes and writes the times into its window. Note compares the
 * goal with the one stored at its previous call; the first call only registers the glider, so it
 * must come before the first gate for that pass to count. Draw reads the stored passes and sets
 * them against the reference run.
 */
#include "object/splits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "letter/letter.h"
#include "object/player.h"
#include "timer/timer.h"

CSplitBoard splitBoard;

namespace {

constexpr float SHOWN_SECONDS = 2.0f;
// FindNextGoal picks only numbers above -1, so no gate it chooses can be mistaken for this.
constexpr int32_t DONE = -1;  // the goal of a glider with no gate left

int32_t GoalOf(const CPlayer& p)
{
    return p.goal ? p.goal->number : DONE;
}

}  // namespace

float SplitPassTime(const CPlayer& p)
{
    // The race clock runs to the last move before the finish and stops there.
    return p.goal ? ElapsedTime(p.m_nFirstFrame, p.m_nLastFrame) : p.usedTime;
}

// The sign is dropped, so the caller writes it; minutes are not split off: 75.5 gives 75:50.
void SplitText(char* out, size_t size, float seconds)
{
    // Far beyond any flight's hour, the text stays short.
    const double whole = std::min(std::fabs(static_cast<double>(seconds)), 99999.0);
    // Rounding before the split lets hundredths carry: 9.999 becomes 1000 and prints 10:00.
    const int hundredths = static_cast<int>(std::lround(whole * 100));
    snprintf(out, size, "%d:%02d", hundredths / 100, hundredths % 100);
}

void CSplitBoard::Reset()
{
    // Riders are matched by address, so an entry left over could be taken for a new glider's.
    m_riders = {};
}

const CSplitBoard::Rider* CSplitBoard::Find(const CPlayer& p) const
{
    for (const Rider& r : m_riders)
        if (r.who == &p)
            return &r;
    return nullptr;
}

CSplitBoard::Rider* CSplitBoard::Find(const CPlayer& p)
{
    for (Rider& r : m_riders)
        if (r.who == &p)
            return &r;
    return nullptr;
}

const std::vector<CSplitPass>& CSplitBoard::Passes(const CPlayer& p) const
{
    static const std::vector<CSplitPass> none;
    const Rider* r = Find(p);
    return r ? r->passes : none;
}

void CSplitBoard::Note(const CPlayer& p)
{
    Rider* r = Find(p);
    if (!r) {
        for (Rider& free : m_riders)
            if (!free.who) {
                free.who = &p;
                free.goal = GoalOf(p);
                return;
            }
        // With every slot taken, a further glider goes unrecorded.
        return;
    }
    const int32_t now = GoalOf(p);
    if (now == r->goal)
        return;
    // The stored goal is the gate just passed; now is already the next one.
    r->passes.push_back({r->goal, SplitPassTime(p)});
    r->passStamp = p.m_nLastFrame;
    r->goal = now;
}

void CSplitBoard::Draw(const CPlayer& p, int page) const
{
    const Rider* r = Find(p);
    if (!r || r->passes.empty())
        return;
    const int n = p.m_nDetail;
    char line[64], time[16], diff[16];
    const auto format = [&](size_t i) {
        const CSplitPass& pass = r->passes[i];
        SplitText(time, sizeof time, pass.time);
        // Matched by position, not gate number: 12.50 against 13.00 shows -0:50.
        if (i < reference.size()) {
            const float d = pass.time - reference[i].time;
            SplitText(diff, sizeof diff, d);
            snprintf(line, sizeof line, "Gate %d %s %c%s", static_cast<int>(pass.gate), time, d < 0 ? '-' : '+',
                     diff);
        } else {
            snprintf(line, sizeof line, "Gate %d %s", static_cast<int>(pass.gate), time);
        }
    };
    if (p.goal) {
        // Both are move stamps, which stop at a crash, so a line then showing stays.
        if (ElapsedTime(r->passStamp, p.m_nLastFrame) >= SHOWN_SECONDS)
            return;
        format(r->passes.size() - 1);
        DrawString(page, p.m_nPixelPos + 5 * n, 185 * n, line, n);
        return;
    }
    // After the finish, every gate from the top of the window down.
    for (size_t i = 0; i < r->passes.size() && i < 15; ++i) {
        format(i);
        DrawString(page, p.m_nPixelPos + 5 * n, (185 - 11 * static_cast<int>(i)) * n, line, n);
    }
}
