/*
 * Links gates into pAllGoals, lets a new CPlayer choose its first goal, then calls FindNextGoal
 * once per expected gate and checks that no goal is left at the end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "object/player.h"
#include "tests/object/player_fake_clock.h"

namespace {

struct GateSpec {
    int number, finish;
};

struct GoalCase {
    const char* name;
    std::vector<GateSpec> created;  // in the order of creation (the last is the head)
    // Indices count creation, not gate numbers: gates 3, 1, 2 flown as 1, 2, 0 means numbers 1, 2,
    // 3. A created gate missing here must be skipped.
    std::vector<int> flown;         // creation indices in the order they become the goal
};

TEST(PlayerNextGoal, FliesGatesInIncreasingNumberNewestFirstAmongEquals)
{
    const GoalCase cases[] = {
        {"none", {}, {}},
        {"3 1 2 flown 1 2 3", {{3, 0}, {1, 0}, {2, 0}}, {1, 2, 0}},
        {"2 1 3 flown 1 2 3", {{2, 0}, {1, 0}, {3, 0}}, {1, 0, 2}},
        {"-1 never", {{-1, 0}}, {}},
        {"negatives skipped, 0 taken", {{-3, 0}, {-1, 0}, {0, 0}}, {2}},
        {"equal numbers: the later-created, the other skipped", {{2, 0}, {2, 0}}, {1}},
        {"equal numbers amid others", {{5, 0}, {2, 0}, {2, 0}, {7, 0}}, {2, 0, 3}},
        {"finish moves on to higher numbers", {{1, 1}, {2, 0}}, {0, 1}},
        {"finish in the middle", {{3, 0}, {2, 1}, {1, 0}}, {2, 1, 0}},
    };
    FixedHandler handler;
    for (const GoalCase& c : cases) {
        std::vector<CGoal*> made;
        for (const GateSpec& g : c.created) {
            CGoal* goal = new CGoal(g.number, g.finish);
            // Linking at the head puts the newest gate first in the list, which decides the cases
            // with equal numbers.
            goal->m_pLink = pAllGoals;
            pAllGoals = goal;
            made.push_back(goal);
        }
        CPlayer p(&handler, nullptr, CVector(0, 0, 10), 160, 0);  // chooses the first gate
        for (int index : c.flown) {
            EXPECT_EQ(p.goal, made[index]) << c.name;
            p.FindNextGoal();
        }
        EXPECT_EQ(p.goal, nullptr) << c.name;
        // The gate list is global, so gates left over would join the next case's list.
        RemoveAllObject();
    }
}

}  // namespace
