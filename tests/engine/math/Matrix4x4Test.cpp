/*
 * Checks 4x4 transforms by building them from position, rotation and scale, then comparing them
 * with the same steps done directly on vectors and quaternions. One table of transforms feeds both
 * the inverse tests and the composition tests. The remaining tests fix the storage order, the
 * result for a singular matrix and the perspective divide.
 */
#include "engine/math/Matrix4x4.h"

#include <gtest/gtest.h>

#include <cmath>

#include "MathTestUtil.h"

namespace {

using Engine::Matrix4x4;
using Engine::Quaternion;
using Engine::Vector3;
using Engine::Vector4;
using MathTest::Near;

::testing::AssertionResult NearIdentity(const Matrix4x4& m, float tol = 1e-5f) {
    for (int32_t r = 0; r < 4; ++r)
        for (int32_t c = 0; c < 4; ++c)
            if (std::fabs(m(r, c) - (r == c ? 1.0f : 0.0f)) > tol)
                return ::testing::AssertionFailure() << "element (" << r << ", " << c << ") is " << m(r, c);
    return ::testing::AssertionSuccess();
}

// Inputs for one TRS matrix, with the rotation as Euler angles in degrees. No scale in the table
// has a zero component, because the inverse tests need invertible matrices.
struct TrsCase {
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
};

const TrsCase kTrsCases[] = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {{1, 2, 3}, {30, 45, 60}, {1, 1, 1}},
    {{-5, 0.5f, 100}, {10, 200, -35}, {2, 0.5f, 3}},
    {{0, -7, 2}, {89, 10, 0}, {-1, 1, 1}},  // mirrored
    {{10, -10, 5}, {0, 0, 90}, {0.01f, 0.01f, 0.01f}},
};

TEST(Matrix4x4, TrsTimesInverseIsIdentity) {
    for (const TrsCase& c : kTrsCases) {
        Matrix4x4 m = Matrix4x4::TRS(c.position, Quaternion::Euler(c.euler), c.scale);
        EXPECT_TRUE(NearIdentity(m * m.Inverse(), 1e-4f)) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
        EXPECT_TRUE(NearIdentity(m.Inverse() * m, 1e-4f));
    }
}

TEST(Matrix4x4, TrsScalesThenRotatesThenTranslates) {
    for (const TrsCase& c : kTrsCases) {
        Quaternion q = Quaternion::Euler(c.euler);
        Matrix4x4 m = Matrix4x4::TRS(c.position, q, c.scale);
        Vector3 p(0.5f, -2.0f, 4.0f);
        // Scale is applied first, then rotation, then translation. Non-uniform scale together with
        // rotation makes a wrong order show up.
        Vector3 expected = c.position + q * Vector3::Scale(c.scale, p);
        EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), expected, 1e-3f));
        EXPECT_TRUE(Near(m.MultiplyPoint(p), expected, 1e-3f));
        // Vectors ignore the translation, so the position is absent from the expected value.
        EXPECT_TRUE(Near(m.MultiplyVector(p), q * Vector3::Scale(c.scale, p), 1e-3f));
        // Undoing the 0.01 scale multiplies by 100 and magnifies rounding error, hence a looser
        // tolerance than Near's default.
        EXPECT_TRUE(Near(m.Inverse().MultiplyPoint3x4(expected), p, 1e-3f));
        Matrix4x4 composed = Matrix4x4::Translate(c.position) * Matrix4x4::Rotate(q) * Matrix4x4::Scale(c.scale);
        for (int32_t i = 0; i < 16; ++i) EXPECT_NEAR(composed.m[i], m.m[i], 1e-4f) << i;
    }
}

TEST(Matrix4x4, StorageIsColumnMajor) {
    Matrix4x4 t = Matrix4x4::Translate(Vector3(1, 2, 3));
    // Element (row, column) sits at index row + 4 * column, so the translation in column 3
    // occupies 12 to 14.
    EXPECT_EQ(t.m[12], 1.0f);
    EXPECT_EQ(t.m[13], 2.0f);
    EXPECT_EQ(t.m[14], 3.0f);
    EXPECT_EQ(t(0, 3), 1.0f);
    Matrix4x4 tt = t.Transpose();
    EXPECT_EQ(tt(3, 0), 1.0f);
    // Transposing moves the x translation to row 3, column 0, which is index 3.
    EXPECT_EQ(tt.m[3], 1.0f);
    EXPECT_EQ(Matrix4x4::Identity() * t, t);
    EXPECT_FLOAT_EQ(Matrix4x4::Scale(Vector3(2, 3, 4)).Determinant(), 24.0f);
}

TEST(Matrix4x4, SingularInverseIsZero) {
    // A zero y scale flattens space and makes the determinant 0, so no inverse exists.
    Matrix4x4 flat = Matrix4x4::TRS(Vector3(1, 2, 3), Quaternion::Euler(10, 20, 30), Vector3(1, 0, 1));
    EXPECT_EQ(flat.Inverse(), Matrix4x4::Zero());
}

TEST(Matrix4x4, MultiplyPointDividesByW) {
    Matrix4x4 m = Matrix4x4::Identity();
    m(3, 2) = 1.0f;  // w = z
    m(3, 3) = 0.0f;
    // Here w equals z, which is 2, so (2, 4, 2) becomes (1, 2, 1). MultiplyPoint3x4 skips the
    // bottom row and leaves the point alone.
    EXPECT_TRUE(Near(m.MultiplyPoint(Vector3(2, 4, 2)), Vector3(1, 2, 1)));
    EXPECT_TRUE(Near(m.MultiplyPoint3x4(Vector3(2, 4, 2)), Vector3(2, 4, 2)));
    EXPECT_TRUE(Near(m.MultiplyPoint(Vector3(2, 4, 0)), Vector3(2, 4, 0)));  // w = 0: no divide
    Vector4 h = m * Vector4(2, 4, 2, 1);
    EXPECT_EQ(h.w, 2.0f);
}

}  // namespace
