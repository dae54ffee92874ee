/*
 * Checks the vector and matrix operators, whose symbols do not tell their meaning. Between two
 * vectors / is the cross product and * the dot product. A matrix times a vector adds up the matrix
 * columns weighted by the vector's parts, and in a product of matrices the right factor acts
 * first.
 */
#include <gtest/gtest.h>

#include "object/vector.h"

namespace {

struct CrossCase {
    CVector a, b, expected;
};

TEST(Vector, CrossProductFollowsTheRightHand)
{
    // The last row works out as 3*7-4*6 = -3, 4*5-2*7 = 6, 2*6-3*5 = -3. The second row swaps the
    // factors of the first, which turns the sign.
    const CrossCase cases[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{2, 3, 4}, {5, 6, 7}, {-3, 6, -3}},
    };
    for (const auto& c : cases) {
        const CVector r = c.a / c.b;
        EXPECT_FLOAT_EQ(r.X, c.expected.X);
        EXPECT_FLOAT_EQ(r.Y, c.expected.Y);
        EXPECT_FLOAT_EQ(r.Z, c.expected.Z);
    }
}

TEST(Vector, DotLengthAndScale)
{
    const CVector a(1, 2, 3), b(4, -5, 6);
    EXPECT_FLOAT_EQ(a * b, 12.0f);
    EXPECT_FLOAT_EQ(CVector(3, 4, 0).Len(), 5.0f);
    EXPECT_FLOAT_EQ(CVector().Len(), 0.0f);
    const CVector s = 2.0f * a;
    EXPECT_FLOAT_EQ(s.Z, 6.0f);
}

TEST(Matrix, DefaultIsZeroAndEIsIdentity)
{
    CMatrix m;
    const CVector v(1.5f, -2, 7);
    const CVector z = m * v;
    EXPECT_EQ(z.X, 0.0f);
    EXPECT_EQ(z.Y, 0.0f);
    EXPECT_EQ(z.Z, 0.0f);
    m.E();
    const CVector w = m * v;
    EXPECT_EQ(w.X, v.X);
    EXPECT_EQ(w.Y, v.Y);
    EXPECT_EQ(w.Z, v.Z);
}

TEST(Matrix, ColumnsAreImagesOfTheAxesAndProductsCompose)
{
    const CVector v1(1, 2, 3), v2(4, 5, 6), v3(7, 8, 10);
    const CMatrix m(v1, v2, v3);
    const CVector x = m * CVector(1, 0, 0);
    const CVector z = m * CVector(0, 0, 1);
    EXPECT_EQ(x.Y, 2.0f);
    EXPECT_EQ(z.Z, 10.0f);
    const CMatrix n(CVector(0, 1, 0), CVector(-1, 0, 0), CVector(0, 0, 1));
    const CVector p(0.5f, -1, 2);
    const CVector lhs = (m * n) * p;
    const CVector rhs = m * (n * p);
    EXPECT_FLOAT_EQ(lhs.X, rhs.X);
    EXPECT_FLOAT_EQ(lhs.Y, rhs.Y);
    EXPECT_FLOAT_EQ(lhs.Z, rhs.Z);
}

}  // namespace
