/*
 * Draws small shapes through CPlayer::DrawObject, and single columns through DrawSpan, then reads
 * back the page and the depth buffer pixel by pixel. Rectangles are given in window pixels and
 * turned into vertices for the player under test, so expected pixels follow directly from the
 * numbers in each test. The player never moves, so its light stays zero unless a test sets it, and
 * a polygon then gets its colour plus 16. Pages and depth buffer are global, so a test that draws
 * several cases calls SetUp again before each one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "object/player.h"
#include "object/span.h"
#include "tests/object/player_fake_clock.h"
#include "tests/object/player_shape.h"
#include "vga/vga.h"
#include "voxel/map.h"

namespace {

// Not page 0, so drawing that ignored its page argument would leave the page read by Pixel blank.
constexpr int PAGE = 2;

// Row 0 is the bottom of the screen and higher rows lie at lower addresses, hence the negative
// index.
void FillDepth(int16_t depth)
{
    for (int x = 0; x < SCREEN_WIDTH; ++x)
        for (int row = 0; row < SCREEN_HEIGHT; ++row)
            ZBufBottom(x)[-row] = depth;
}

uint8_t Pixel(int x, int row) { return *PagePixel(PAGE, x, row); }

// Pages blank, the depth buffer all sky, a new player at the origin looking toward +Y.
class PlayerDrawing : public ::testing::Test {
protected:
    FixedHandler handler;

    void SetUp() override
    {
        for (Page& p : pages)
            for (PairColumn& c : p)
                c.fill(0);
        // The largest 16-bit depth: any polygon passes the depth test against it, and an untouched
        // pixel can be recognised by it.
        FillDepth(32767);
    }
    // Counts the pixels of the page in colour c, and checks that those are exactly the
    // screen rectangle [x0, x1) x [r0, r1).
    static void ExpectRectangle(int x0, int x1, int r0, int r1, uint8_t c)
    {
        // The whole screen is compared, so a stray pixel outside the rectangle fails too. A failed
        // ASSERT leaves only this helper; the calling test goes on.
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            for (int row = 0; row < SCREEN_HEIGHT; ++row) {
                const bool inside = x >= x0 && x < x1 && row >= r0 && row < r1;
                ASSERT_EQ(Pixel(x, row), inside ? c : 0) << "x " << x << " row " << row;
            }
        }
    }
    // An empty rectangle makes every pixel an outside one, so each must be 0.
    static void ExpectBlank() { ExpectRectangle(0, 0, 0, 0, 0); }
};

struct Window {
    int scrWidth, scrPos;
};
// The full screen and the two halves of a split one. In pixels the halves cover columns 0 to 157
// and 162 to 319, with four unused columns between them.
const Window WINDOWS[] = {{160, 0}, {79, 0}, {79, 81}};

TEST_F(PlayerDrawing, ClockwiseSquareFillsLeftToRightAndBottomToTopHalfOpen)
{
    for (const Window& w : WINDOWS) {
        SetUp();
        CPlayer player(&handler, nullptr, CVector(), w.scrWidth, w.scrPos);
        TestLook shape;
        shape.AddPolygon(AddRectangle(shape, player, 40, 70, 50, 80, 10.0f), 100);
        CObject obj;
        obj.m_pCurLook = shape.Build();
        player.DrawObject(PAGE, &obj);
        // Light not yet set (no move): the middle of the ramp.
        ExpectRectangle(player.m_nPixelPos + 40, player.m_nPixelPos + 70, 50, 80, 116);
        // The buffer holds 32 times the view depth, so 10 units become 320. Row 80 is the excluded
        // upper edge and must keep its sky depth.
        EXPECT_EQ(ZBufBottom(player.m_nPixelPos + 40)[-50], 320);
        EXPECT_EQ(ZBufBottom(player.m_nPixelPos + 40)[-80], 32767);
    }
}

TEST_F(PlayerDrawing, SquareSeenFromBehindDrawsNothing)
{
    CPlayer player(&handler, nullptr, CVector(), 160, 0);
    TestLook shape;
    shape.AddPolygon(AddRectangle(shape, player, 40, 70, 50, 80, 10.0f, false), 100);
    CObject obj;
    obj.m_pCurLook = shape.Build();
    player.DrawObject(PAGE, &obj);
    ExpectBlank();
    // A rejected polygon must leave the depth alone as well, or it would hide things drawn later
    // behind it.
    EXPECT_EQ(ZBufBottom(50)[-60], 32767);
}

TEST_F(PlayerDrawing, ClipsRowsToTheScreenAndColumnsToTheWindow)
{
    for (const Window& w : WINDOWS) {
        SetUp();
        CPlayer player(&handler, nullptr, CVector(), w.scrWidth, w.scrPos);
        TestLook shape;
        // Reaches past the window on all four sides. In the right half, for example, only columns
        // 162 to 319 may be filled, though the rectangle starts at 112.
        shape.AddPolygon(AddRectangle(shape, player, -50, 400, -30, 250, 10.0f), 100);
        CObject obj;
        obj.m_pCurLook = shape.Build();
        player.DrawObject(PAGE, &obj);
        ExpectRectangle(player.m_nPixelPos, player.m_nPixelPos + player.m_nPixelWidth, 0, 200, 116);
    }
}

TEST_F(PlayerDrawing, ShadeFollowsTheLightAlongTheNormal)
{
    // The face-on square's normal points at the eye: view -Y. The world's light has
    // length sqrt(0.99), about 0.995.
    const float L = CVector(0.3f, 0.3f, -0.9f).Len();
    struct Case {
        CVector light;
        int32_t colour;
        uint8_t expected;
    };
    // The shade added to the colour is 16 times the dot product of light and normal, plus 16, cut
    // to a whole number: 0 to 31. A sum of exactly 255 becomes 254, as with 224 + 31, while larger
    // sums keep their low byte, so 300 + 31 = 331 is written as 75.
    const Case cases[] = {
        {CVector(0, -L, 0), 100, 131},  // facing the light: 16 * 0.995 + 16 = 31.9
        {CVector(0, L, 0), 100, 100},   // facing away from it
        {CVector(L, 0, 0), 100, 116},   // edge-on
        {CVector(0, -L, 0), 224, 254},  // 255 is the sky's
        {CVector(0, -L, 0), 223, 254},
        {CVector(0, L, 0), 255, 254},
        {CVector(0, -L, 0), 300, 331 & 0xFF},  // the low byte is written
        {CVector(0, -L, 0), INT32_MAX, (0x7FFFFFFFu + 31u) & 0xFF},  // the sum wraps, no overflow
    };
    for (const Case& c : cases) {
        SetUp();
        CPlayer player(&handler, nullptr, CVector(), 160, 0);
        player.light = c.light;
        TestLook shape;
        shape.AddPolygon(AddRectangle(shape, player, 10, 20, 10, 20, 10.0f), c.colour);
        CObject obj;
        obj.m_pCurLook = shape.Build();
        player.DrawObject(PAGE, &obj);
        EXPECT_EQ(Pixel(15, 15), c.expected) << c.colour;
    }
}

TEST_F(PlayerDrawing, FirstThreePointsOnOneLineGiveTheRampsFirstEntry)
{
    CPlayer player(&handler, nullptr, CVector(), 160, 0);
    // This light shines straight onto the face, so a shade taken from the polygon's real normal
    // would be far above 100.
    player.light = CVector(0, -1, 0);
    TestLook shape;
    // Up the left edge in two pieces, then along the top and down the right edge.
    const int32_t a = shape.AddVertex(PointOnPixel(player, 10, 10, 10.0f));
    const int32_t b = shape.AddVertex(PointOnPixel(player, 10, 15, 10.0f));
    const int32_t c = shape.AddVertex(PointOnPixel(player, 10, 20, 10.0f));
    const int32_t d = shape.AddVertex(PointOnPixel(player, 20, 20, 10.0f));
    const int32_t e = shape.AddVertex(PointOnPixel(player, 20, 10, 10.0f));
    // The points a, b and c share column 10, so their cross product is zero and gives no normal.
    // The shade added is then 0 instead of the usual 16, but the polygon is still filled.
    shape.AddPolygon({a, b, c, d, e}, 100);
    CObject obj;
    obj.m_pCurLook = shape.Build();
    player.DrawObject(PAGE, &obj);
    ExpectRectangle(10, 20, 10, 20, 100);
}

TEST_F(PlayerDrawing, DepthTestPassesWhereNotNearerAndWritesTheDepth)
{
    struct Case {
        int16_t buffer;
        bool drawn;
    };
    const Case cases[] = {
        {320, true},     // equal depth draws
        {321, true},
        {32767, true},   // sky
        {319, false},
        {0, false},
    };
    for (const Case& c : cases) {
        SetUp();
        FillDepth(c.buffer);
        CPlayer player(&handler, nullptr, CVector(), 160, 0);
        TestLook shape;
        shape.AddPolygon(AddRectangle(shape, player, 10, 20, 10, 20, 10.0f), 100);  // depth 320
        CObject obj;
        obj.m_pCurLook = shape.Build();
        player.DrawObject(PAGE, &obj);
        EXPECT_EQ(Pixel(15, 15), c.drawn ? 116 : 0) << c.buffer;
        // A rejected pixel keeps the old depth; a drawn one takes the polygon's 320 even where the
        // buffer held more.
        EXPECT_EQ(ZBufBottom(15)[-15], c.drawn ? 320 : c.buffer) << c.buffer;
    }
}

TEST_F(PlayerDrawing, OfEquallyDeepPolygonsTheLaterWins)
{
    CPlayer player(&handler, nullptr, CVector(), 160, 0);
    TestLook shape;
    // Both polygons use the same vertices and so have the same depth, 320. The second passes the
    // test on equality and overwrites 116 with 140 + 16 = 156.
    const auto square = AddRectangle(shape, player, 10, 20, 10, 20, 10.0f);
    shape.AddPolygon(square, 100);
    shape.AddPolygon(square, 140);
    CObject obj;
    obj.m_pCurLook = shape.Build();
    player.DrawObject(PAGE, &obj);
    ExpectRectangle(10, 20, 10, 20, 156);
}

TEST_F(PlayerDrawing, TheDepthVertexStandsForTheWholePolygon)
{
    struct Case {
        bool farVertex;
        bool drawn;
    };
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        SetUp();
        // Lies between the two depths in play: a polygon at 320 passes against 400, one at 640
        // does not.
        FillDepth(400);
        CPlayer player(&handler, nullptr, CVector(), 160, 0);
        TestLook shape;
        const auto square = AddRectangle(shape, player, 10, 20, 10, 20, 10.0f);  // depth 320
        const int32_t far = shape.AddVertex(CVector(0, 20, 0));                  // depth 640
        // The third argument names the vertex whose depth is used for every pixel. With the far
        // one the square vanishes, although all its corners are nearer than 400.
        shape.AddPolygon(square, 100, c.farVertex ? far : square[2]);
        CObject obj;
        obj.m_pCurLook = shape.Build();
        player.DrawObject(PAGE, &obj);
        EXPECT_EQ(Pixel(15, 15), c.drawn ? 116 : 0) << c.farVertex;
    }
}

TEST_F(PlayerDrawing, TwoObjectsOfOneShapeAppearEachAtItsOwnPlace)
{
    CPlayer player(&handler, nullptr, CVector(), 160, 0);
    TestLook shape;
    // A square around the view axis, 20 pixels wide at 10 units' depth.
    shape.AddPolygon(AddRectangle(shape, player, 150, 170, 123, 143, 10.0f), 100);
    CLook* look = shape.Build();
    CObject left, right;
    // Both objects share one look, so whatever a projection stores there for one object is stale
    // for the other.
    left.m_pCurLook = right.m_pCurLook = look;
    left.m_vPosition = CVector(3, 0, 0);    // about 83 pixels left
    right.m_vPosition = CVector(-3, 0, 0);  // and right
    // The window's passes: all projections first, then all drawing.
    int xmin, xmax;
    ASSERT_EQ(player.ObjectToScreen(&left, xmin, xmax), 1);
    ASSERT_EQ(player.ObjectToScreen(&right, xmin, xmax), 1);
    // The right object was projected last. Drawing the left one from that result would put both
    // squares around column 243, so DrawObject has to work from its own object's position.
    player.DrawObject(PAGE, &left);
    player.DrawObject(PAGE, &right);
    EXPECT_EQ(Pixel(160 - 83, 133), 116);
    EXPECT_EQ(Pixel(160 + 83, 133), 116);
    EXPECT_EQ(Pixel(160, 133), 0);
}

TEST_F(PlayerDrawing, InvisibleObjectsAndMalformedPolygonsDrawNothing)
{
    CPlayer player(&handler, nullptr, CVector(), 160, 0);
    TestLook shape;
    const auto square = AddRectangle(shape, player, 10, 20, 10, 20, 10.0f);
    // One past the last valid vertex index, so the cases below test the upper bound exactly at its
    // edge.
    const int32_t n = static_cast<int32_t>(shape.verts.size());
    shape.AddPolygon({}, 30);
    shape.AddPolygon({square[0], square[1]}, 31);
    shape.AddPolygon({square[0], square[1], -1, square[3]}, 32);
    shape.AddPolygon({square[0], square[1], square[2], n}, 33);
    shape.AddPolygon(square, 34, n + 5);  // depth vertex outside the look
    shape.AddPolygon(square, 35, -2);
    shape.AddPolygon(square, 100);        // the one good polygon
    CObject obj;
    obj.m_pCurLook = shape.Build();
    player.DrawObject(PAGE, &obj);
    ExpectRectangle(10, 20, 10, 20, 116);

    // One vertex beyond the far limit hides the whole object.
    SetUp();
    // The player looks along +Y from the origin, so Y is the depth, here just past the limit of
    // 150. The look is not built again: the test relies on it using the builder's own vertices.
    shape.verts[0].m_vCorner.Y = 150.5f;
    player.DrawObject(PAGE, &obj);
    ExpectBlank();
    // So does having no look at all.
    CObject bare;
    int xmin, xmax;
    EXPECT_EQ(player.ObjectToScreen(&bare, xmin, xmax), 0);
    player.DrawObject(PAGE, &bare);
    ExpectBlank();
}

TEST_F(PlayerDrawing, SpansStayInsideTheScreen)
{
    struct Case {
        int x, y, len;
        int firstRow, endRow;  // rows written: [firstRow, endRow)
    };
    // A span covers rows y to y + len - 1, cut to 0 to 199. Cutting at the bottom must shorten it
    // too: from -5 with length 10, only rows 0 to 4 remain. A column outside 0 to 319 draws
    // nothing.
    const Case cases[] = {
        {5, 10, 20, 10, 30},  {6, -5, 10, 0, 5},     {319, 195, 10, 195, 200},
        {0, 0, 200, 0, 200},  {7, -100, 500, 0, 200}, {8, 150, 0, 0, 0},
        {-1, 0, 200, 0, 0},   {320, 0, 200, 0, 0},    {9, 200, 5, 0, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        DrawSpan(PAGE, c.x, c.y, c.len, 0x1AB, 7);  // the colour's low byte
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            for (int row = 0; row < SCREEN_HEIGHT; ++row) {
                const bool in = x == c.x && row >= c.firstRow && row < c.endRow;
                ASSERT_EQ(Pixel(x, row), in ? 0xAB : 0) << c.x << " " << c.y << " row " << row;
                ASSERT_EQ(ZBufBottom(x)[-row], in ? 7 : 32767) << c.x << " " << c.y;
            }
        }
        for (int p = 0; p < PAGE_COUNT; ++p) {
            if (p != PAGE) {
                // Column 5, row 15 lies inside the first case's span, so a write to another page
                // would show up here.
                ASSERT_EQ(*PagePixel(p, 5, 15), 0);
            }
        }
    }
}

TEST_F(PlayerDrawing, SpanDepthIsASigned16BitValue)
{
    FillDepth(0);
    // Compared as a plain int, 40000 would lie behind the buffer's 0 and be rejected. The pixel
    // appears only if the depth is cut to 16 bits before the test.
    DrawSpan(PAGE, 4, 0, 1, 9, 40000);  // -25536 as 16 bits: nearer than anything
    EXPECT_EQ(Pixel(4, 0), 9);
    EXPECT_EQ(ZBufBottom(4)[0], static_cast<int16_t>(40000 - 65536));
    DrawSpan(PAGE, 4, 1, 1, 9, 1);       // behind depth 0
    EXPECT_EQ(Pixel(4, 1), 0);
}

}  // namespace
