// Three-component single-precision vectors and 3 x 3 matrices stored as three columns.
// Between two vectors '*' is the dot product and '/' the cross product; matrices act on
// column vectors, so a rotation's columns are the images of the unit axes.
#pragma once

#include <cmath>

class CVector {
public:
    float X = 0.0f, Y = 0.0f, Z = 0.0f;

    CVector() = default;
    CVector(float x, float y, float z) : X(x), Y(y), Z(z) {}

    void Assign(float x, float y, float z)
    {
        X = x;
        Y = y;
        Z = z;
    }
    void Zero() { X = Y = Z = 0.0f; }
    // The root is taken in double precision, the result returned as a float.
    float Len() const
    {
        return static_cast<float>(std::sqrt(static_cast<double>(X * X + Y * Y + Z * Z)));
    }
};

class CMatrix {
public:
    CVector c1, c2, c3;  // columns; all zero by default, which is not the identity

    CMatrix() = default;
    CMatrix(const CVector& v1, const CVector& v2, const CVector& v3) : c1(v1), c2(v2), c3(v3) {}

    void E()
    {
        c1.Assign(1, 0, 0);
        c2.Assign(0, 1, 0);
        c3.Assign(0, 0, 1);
    }
};

inline CVector operator+(const CVector& a, const CVector& b)
{
    return CVector(a.X + b.X, a.Y + b.Y, a.Z + b.Z);
}

inline CVector operator-(const CVector& a, const CVector& b)
{
    return CVector(a.X - b.X, a.Y - b.Y, a.Z - b.Z);
}

// Dot product.
inline float operator*(const CVector& a, const CVector& b)
{
    return a.X * b.X + a.Y * b.Y + a.Z * b.Z;
}

inline CVector operator*(float c, const CVector& a)
{
    return CVector(c * a.X, c * a.Y, c * a.Z);
}

// Cross product a x b.
inline CVector operator/(const CVector& a, const CVector& b)
{
    return CVector(a.Y * b.Z - b.Y * a.Z, b.X * a.Z - a.X * b.Z, a.X * b.Y - b.X * a.Y);
}

inline CVector operator*(const CMatrix& A, const CVector& v)
{
    return CVector(A.c1.X * v.X + A.c2.X * v.Y + A.c3.X * v.Z,
                   A.c1.Y * v.X + A.c2.Y * v.Y + A.c3.Y * v.Z,
                   A.c1.Z * v.X + A.c2.Z * v.Y + A.c3.Z * v.Z);
}

// Columns A*B.c1, A*B.c2, A*B.c3, so that (A*B)*v equals A*(B*v).
inline CMatrix operator*(const CMatrix& A, const CMatrix& B)
{
    return CMatrix(A * B.c1, A * B.c2, A * B.c3);
}
