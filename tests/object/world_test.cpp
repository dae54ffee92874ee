// The world list and the gate crossing test.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "object/world.h"

namespace {

// One step tried against one gate. Either direction counts, and the height is taken where the step
// meets the gate: climbing from 9 to 13 it is 11 there, above the top at 10, so 0 is expected;
// from 2 to 8 it is 5, so 1.
struct CrossCase {
    const char* what;
    CVector p1, p2;  // gate corners: top left, bottom right
    CVector l1, l2;  // the step: old position, new position
    int expected;
};

TEST(GateCrossing, Cases)
{
    // The main gate stands on y = 0 from x = 0 to 10 and from height 0 to 10.
    const CVector tl(0, 0, 10), br(10, 0, 0);
    // u runs back along the step, 0 at the new position and 1 at the old one. Stopping at y =
    // -0.0002 after starting at -1 gives a u of about -0.0002, beyond the tolerance of 0.0001;
    // -0.00005 is still within it.
    const float shortOk = -0.00005f, shortBad = -0.0002f;
    // Used as the length of a step square to a gate of width 1, so this number alone decides the
    // case.
    const float q1 = 0.0001f;                  // just below the limit 0.0001
    // u1 - 1.0f is exact in float, so the step from there to u1 is exactly 1 long and u comes out
    // as u1 itself, with no rounding that could move it across the limit.
    const float u1 = 1.0001f;                  // just above the limit 1.0001
    const CrossCase cases[] = {
        {"through the middle", tl, br, {5, -1, 5}, {5, 1, 5}, 1},
        {"the other way", tl, br, {5, 1, 5}, {5, -1, 5}, 1},
        {"ends on the gate (u = 0)", tl, br, {5, -1, 5}, {5, 0, 5}, 1},
        {"starts on the gate (u = 1)", tl, br, {5, 0, 5}, {5, 1, 5}, 1},
        {"stops short by less than 0.0001 of the step", tl, br, {5, -1, 5}, {5, shortOk, 5}, 1},
        {"stops short by more", tl, br, {5, -1, 5}, {5, shortBad, 5}, 0},
        {"stays before the gate", tl, br, {5, -2, 5}, {5, -1, 5}, 0},
        {"no horizontal move", tl, br, {5, 0, 9}, {5, 0, 1}, 0},
        {"no move at all", tl, br, {5, 0, 5}, {5, 0, 5}, 0},
        {"along the gate line", tl, br, {0, -1, 5}, {10, -1, 5}, 0},
        {"beside the gate", tl, br, {11, -1, 5}, {11, 1, 5}, 0},
        {"at its bottom-right edge (t = 0)", tl, br, {10, -1, 5}, {10, 1, 5}, 1},
        {"at its top-left edge (t = 1)", tl, br, {0, -1, 5}, {0, 1, 5}, 1},
        {"over it", tl, br, {5, -1, 11}, {5, 1, 11}, 0},
        {"at its top (s = 1)", tl, br, {5, -1, 10}, {5, 1, 10}, 1},
        {"at its bottom (s = 0)", tl, br, {5, -1, 0}, {5, 1, 0}, 1},
        {"under it", tl, br, {5, -1, -0.5f}, {5, 1, -0.5f}, 0},
        {"climbing through", tl, br, {5, -1, 2}, {5, 1, 8}, 1},
        {"climbing over its top on the way", tl, br, {5, -1, 9}, {5, 1, 13}, 0},
        {"corners at one height", {0, 0, 5}, {10, 0, 5}, {5, -1, 5}, {5, 1, 5}, 0},
        {"corners above each other", {5, 0, 10}, {5, 0, 0}, {5, -1, 5}, {5, 1, 5}, 0},
        {"gate along Y", {0, 0, 10}, {0, 10, 0}, {-1, 5, 5}, {1, 5, 5}, 1},
        {"gate along Y, passed beside", {0, 0, 10}, {0, 10, 0}, {-1, 11, 5}, {1, 11, 5}, 0},
        {"diagonal gate", {0, 0, 10}, {10, 10, 0}, {6, 4, 5}, {4, 6, 5}, 1},
        // The limits are the numbers as written: q = 0.0001f is below 0.0001, and
        // u = 1.0001f above 1.0001.
        {"q just under its limit", {1, 0, 1}, {0, 0, 0}, {0.5f, q1, 0.5f}, {0.5f, 0, 0.5f}, 0},
        {"q just over its limit", {1, 0, 1}, {0, 0, 0},
         {0.5f, std::nextafter(q1, 1.0f), 0.5f}, {0.5f, 0, 0.5f}, 1},
        {"u just over its limit", {1, 0, 1}, {0, 0, 0}, {0.5f, u1 - 1.0f, 0.5f}, {0.5f, u1, 0.5f},
         0},
        {"u at -0.0001f", {1, 0, 1}, {0, 0, 0}, {0.5f, 1, 0.5f}, {0.5f, -0.0001f, 0.5f}, 1},
    };
    for (const CrossCase& c : cases)
        EXPECT_EQ(haspassedgoal(c.p1, c.p2, c.l1, c.l2), c.expected) << c.what;
}

// Counts destructions and records the order of Move calls.
struct Probe : CObject {
    // Both pointers lead into the test's fixture, which has to outlive the probe: the destructor
    // still writes through destroyed.
    int id;
    std::vector<int>* moves;
    int* destroyed;
    Probe(int i, std::vector<int>* m, int* d) : id(i), moves(m), destroyed(d) {}
    ~Probe() override { ++*destroyed; }
    void Move() override { moves->push_back(id); }
};

class WorldList : public testing::Test {
protected:
    std::vector<int> moves;
    int destroyed = 0;
    // The world is global, so SetUp clears whatever an earlier test left. TearDown has to empty it
    // while the destroyed counter still exists.
    void SetUp() override { RemoveAllObject(); }
    void TearDown() override { RemoveAllObject(); }
    Probe* Add(int id)
    {
        Probe* p = new Probe(id, &moves, &destroyed);
        AddObject(p);
        return p;
    }
    std::vector<int> Ids() const
    {
        // The cast holds because the tests of this fixture put nothing but Probes in the list.
        std::vector<int> ids;
        for (CObject* o = pGameWorld; o; o = o->m_pLink)
            ids.push_back(static_cast<Probe*>(o)->id);
        return ids;
    }
};

TEST_F(WorldList, NewObjectsGoFirstAndMoveHeadFirst)
{
    Add(1);
    Add(2);
    Add(3);
    EXPECT_EQ(Ids(), (std::vector<int>{3, 2, 1}));
    MoveAllObject();
    EXPECT_EQ(moves, (std::vector<int>{3, 2, 1}));
}

TEST_F(WorldList, ANewObjectIsPlacedPlainly)
{
    const CObject o;
    EXPECT_EQ(o.m_pLink, nullptr);
    EXPECT_EQ(o.m_mSystem.c1.X, 1.0f);
    EXPECT_EQ(o.m_mSystem.c2.Y, 1.0f);
    EXPECT_EQ(o.m_mSystem.c3.Z, 1.0f);
    EXPECT_EQ(o.m_mSystem.c1.Y, 0.0f);
    // The length is 0 only when all three parts are 0, so one check covers the whole position.
    EXPECT_EQ(o.m_vPosition.Len(), 0.0f);
    EXPECT_EQ(o.m_pCurLook, nullptr);
    EXPECT_EQ(o.IsVisible(), 0);
    EXPECT_EQ(o.m_bIsPlayer, 0);
    const CGoal g(4, 1);
    EXPECT_EQ(g.number, 4);
    EXPECT_EQ(g.finish, 1);
    EXPECT_EQ(g.m_vTopLeft.Len(), 0.0f);
}

TEST_F(WorldList, RemoveObject)
{
    struct Case {
        const char* what;
        int remove;  // id to remove; 0: an object not in the list; -1: null
        std::vector<int> left;
        int destroyed;
    };
    const Case cases[] = {
        {"the head: its successor becomes the head", 3, {2, 1}, 1},
        {"from the middle", 2, {3, 1}, 1},
        {"the tail", 1, {3, 2}, 1},
        {"not in the list: list unchanged, still destroyed", 0, {3, 2, 1}, 1},
        {"null: nothing", -1, {3, 2, 1}, 0},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh list 3, 2, 1. The count is cleared after that, because
        // emptying the old list destroys probes too.
        RemoveAllObject();
        Probe* listed[] = {Add(1), Add(2), Add(3)};
        destroyed = 0;
        // Ids 1 to 3 sit at index id - 1. Probe 9 is created but not added, so RemoveObject cannot
        // find it in the list and must destroy it all the same.
        CObject* victim = c.remove > 0    ? listed[c.remove - 1]
                          : c.remove == 0 ? new Probe(9, &moves, &destroyed)
                                          : nullptr;
        RemoveObject(victim);
        // The victim may be gone by now, so the checks go by the list and the counter and do not
        // touch it.
        EXPECT_EQ(Ids(), c.left) << c.what;
        EXPECT_EQ(destroyed, c.destroyed) << c.what;
    }
    RemoveAllObject();
    destroyed = 0;
    Probe* only = new Probe(5, &moves, &destroyed);
    RemoveObject(only);  // an empty list: destroyed all the same
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(pGameWorld, nullptr);
}

TEST_F(WorldList, RemoveAllObjectEmptiesBothLists)
{
    Add(1);
    CObject* player = Add(2);
    player->m_bIsPlayer = 1;
    // The gates are linked in by hand, each new one at the head.
    for (int n : {1, 2}) {
        CGoal* g = new CGoal(n, 0);
        g->m_pLink = pAllGoals;
        pAllGoals = g;
    }
    destroyed = 0;
    RemoveAllObject();
    // The two are object 1 and the player. Gates have no counter, so for them the empty list is
    // what shows.
    EXPECT_EQ(destroyed, 2);  // players too
    EXPECT_EQ(pGameWorld, nullptr);
    EXPECT_EQ(pAllGoals, nullptr);
}

}  // namespace
