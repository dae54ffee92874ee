#include <gtest/gtest.h>

#include <vector>

#include "object/player.h"
#include "tests/object/player_fake_clock.h"
#include "tests/object/player_shape.h"
#include "voxel/map.h"

namespace {

// A look of the given view points, placed so that model and view coordinates agree for
// a new player at the origin (identity view until its first move).
struct Projected {
    TestLook shape;
    CObject obj;
    int visible = 0, xmin = 0, xmax = 0;

    Projected(CPlayer& player, const std::vector<CVector>& points)
    {
        for (const CVector& v : points)
            shape.AddVertex(v);
        obj.m_pCurLook = shape.Build();
        visible = player.ObjectToScreen(&obj, xmin, xmax);
    }
    const CVertex& V(int i) const { return shape.verts[i]; }
};

TEST(PlayerProjection, OnlyObjectsWhollyBetweenTheDepthLimitsAreVisible)
{
    struct Case {
        std::vector<CVector> points;
        int visible;
    };
    const Case cases[] = {
        {{CVector(0, 0.05f, 0)}, 0},
        {{CVector(0, 150.5f, 0)}, 0},
        {{CVector(0, 0.1f, 0), CVector(0, 150.0f, 0)}, 1},  // the limits themselves
        {{CVector(0, 10, 0), CVector(0, 0.05f, 0)}, 0},     // one vertex too near
        {{CVector(0, 10, 0), CVector(0, 150.5f, 0)}, 0},    // one too far
        {{CVector(0, -10, 0)}, 0},                           // behind
        {{}, 1},                                             // nothing to refuse
    };
    FixedHandler handler;
    CPlayer player(&handler, nullptr, CVector(), 160, 0);
    for (const Case& c : cases) {
        Projected p(player, c.points);
        EXPECT_EQ(p.visible, c.visible) << c.points.size();
    }
}

TEST(PlayerProjection, StraightAheadLandsOnTheWindowCentreAndHorizon)
{
    struct Case {
        int scrWidth, scrPos, centre;
    };
    const Case cases[] = {{160, 0, 160}, {79, 0, 79}, {79, 81, 79}};  // window-relative
    FixedHandler handler;
    for (const Case& c : cases) {
        CPlayer player(&handler, nullptr, CVector(), c.scrWidth, c.scrPos);
        Projected p(player, {CVector(0, 10, 0), CVector(1, 10, 0), CVector(-1, 10, 0),
                             CVector(0, 10, 1), CVector(0, 10, -1)});
        ASSERT_EQ(p.visible, 1);
        EXPECT_EQ(p.V(0).m_nScrX, c.centre);
        EXPECT_EQ(p.V(0).m_nScrY, 133);
        EXPECT_EQ(p.V(0).m_nScrZ, 320);  // 32 per unit of depth
        EXPECT_EQ(p.V(0).ViewCoord.Y, 10.0f);
        // 1 unit at 10 units' depth is a tenth of the projection distance, truncated.
        EXPECT_EQ(p.V(1).m_nScrX, c.centre - 27);  // positive X lies left
        EXPECT_EQ(p.V(2).m_nScrX, c.centre + 27);
        EXPECT_EQ(p.V(3).m_nScrY, 133 + 27);       // up is up
        EXPECT_EQ(p.V(4).m_nScrY, 133 - 27);
        EXPECT_EQ(p.xmin, c.centre - 27);
        EXPECT_EQ(p.xmax, c.centre + 27);
    }
}

TEST(PlayerProjection, VerticesFarOffTheCentreHideTheObject)
{
    FixedHandler handler;
    CPlayer player(&handler, nullptr, CVector(), 160, 0);
    const float d = 1.0f / player.m_nZp;  // pixel size at depth 1
    struct Case {
        CVector point;
        int visible;
    };
    const Case cases[] = {
        {CVector(2000.5f * d, 1, 0), 1},   // 2000 pixels right of centre is still in
        {CVector(-2000.5f * d, 1, 0), 1},
        {CVector(0, 1, 2000.5f * d), 1},
        {CVector(2001.5f * d, 1, 0), 0},   // 2001 is out
        {CVector(-8.0f, 1, 0), 0},
        {CVector(0, 1, 2001.5f * d), 0},
        {CVector(0, 1, -8.0f), 0},
        {CVector(1e30f, 1, 0), 0},         // far beyond any integer
    };
    for (const Case& c : cases) {
        Projected p(player, {CVector(0, 5, 0), c.point});
        EXPECT_EQ(p.visible, c.visible) << c.point.X << " " << c.point.Z;
    }
}

TEST(PlayerProjection, PlacementOfObjectAndPlayerBothCount)
{
    ScopedFakeClock clock;
    map.fill(0);
    FixedHandler handler;
    // A quarter turn: the glider looks toward +X; its left is -Y.
    CPlayer player(&handler, nullptr, CVector(5, 5, 20), 160, 0);
    player.m_nHeading = 640.0f;
    clock.Advance(0.1);
    player.Move();

    TestLook shape;
    shape.AddVertex(CVector(0, 0, 0));
    shape.AddVertex(CVector(1, 0, 0));  // the model's X axis
    CObject obj;
    obj.m_pCurLook = shape.Build();
    obj.m_vPosition = CVector(15, 4, 20);          // 10 ahead, 1 to the left
    obj.m_mSystem.c1 = CVector(0, 0, 1);           // model X points up in the world
    int xmin, xmax;
    ASSERT_EQ(player.ObjectToScreen(&obj, xmin, xmax), 1);
    EXPECT_NEAR(shape.verts[0].ViewCoord.X, 1.0f, 1e-5f);
    EXPECT_NEAR(shape.verts[0].ViewCoord.Y, 10.0f, 1e-5f);
    EXPECT_EQ(shape.verts[0].m_nScrX, 160 - 27);
    EXPECT_EQ(shape.verts[0].m_nScrY, 133);
    EXPECT_NEAR(shape.verts[1].ViewCoord.Z, 1.0f, 1e-5f);
    EXPECT_EQ(shape.verts[1].m_nScrY, 133 + 27);
}

}  // namespace
