/*
 * Provides a 4x4 float matrix with factories for basic transforms, products, and three ways to
 * apply it to a 3D vector. Code goes through operator()(row, col), which hides the storage order;
 * only whole-array loops touch m directly. Translation sits in column 3, and the three Multiply
 * methods differ in whether they use that column and the bottom row.
 */
#pragma once
#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace Engine {

// Column-major: m[col * 4 + row]. Points are column vectors, so A * B applies B first.
struct Matrix4x4 {
    float m[16] = {};

    // Indices are not checked. Row 1, column 3 is m[13], the Y translation.
    constexpr float& operator()(int32_t row, int32_t col) { return m[col * 4 + row]; }
    constexpr float operator()(int32_t row, int32_t col) const { return m[col * 4 + row]; }

    static constexpr Matrix4x4 Zero() { return {}; }
    static constexpr Matrix4x4 Identity() {
        Matrix4x4 r;
        r(0, 0) = r(1, 1) = r(2, 2) = r(3, 3) = 1.0f;
        return r;
    }
    static constexpr Matrix4x4 Translate(const Vector3& v) {
        Matrix4x4 r = Identity();
        r(0, 3) = v.x;
        r(1, 3) = v.y;
        r(2, 3) = v.z;
        return r;
    }
    static Matrix4x4 Rotate(const Quaternion& q);
    static constexpr Matrix4x4 Scale(const Vector3& v) {
        // Starts from all zeros through the initializer of m, so the corner 1 has to be set for
        // points to keep w = 1.
        Matrix4x4 r;
        r(0, 0) = v.x;
        r(1, 1) = v.y;
        r(2, 2) = v.z;
        r(3, 3) = 1.0f;
        return r;
    }
    // Translate(pos) * Rotate(rot) * Scale(scale).
    static Matrix4x4 TRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale);

    float Determinant() const;
    // The zero matrix when this one is singular.
    Matrix4x4 Inverse() const;
    constexpr Matrix4x4 Transpose() const {
        Matrix4x4 r;
        for (int32_t row = 0; row < 4; ++row)
            for (int32_t col = 0; col < 4; ++col) r(row, col) = (*this)(col, row);
        return r;
    }

    // Full projective transform; the divide by w is skipped when w is 0.
    constexpr Vector3 MultiplyPoint(const Vector3& p) const {
        // The point enters with w = 1 so that translation applies. A result of (4, 2, 6) with w =
        // 2 becomes (2, 1, 3).
        Vector4 r = *this * Vector4(p.x, p.y, p.z, 1.0f);
        if (r.w != 0.0f) return {r.x / r.w, r.y / r.w, r.z / r.w};
        return {r.x, r.y, r.z};
    }
    // Affine transform (the bottom row is ignored).
    constexpr Vector3 MultiplyPoint3x4(const Vector3& p) const {
        // Matches MultiplyPoint when the bottom row is (0, 0, 0, 1), and saves the divide. A
        // projection matrix needs MultiplyPoint instead.
        const Matrix4x4& a = *this;
        return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
                a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
                a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
    }
    // Direction: no translation.
    constexpr Vector3 MultiplyVector(const Vector3& v) const {
        // Scale still applies, so the length can change. Surface normals under non-uniform scale
        // need the inverse transpose.
        const Matrix4x4& a = *this;
        return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z, a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
                a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
    }

    friend constexpr Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
        Matrix4x4 r;
        for (int32_t row = 0; row < 4; ++row)
            for (int32_t col = 0; col < 4; ++col) {
                // Row of a times column of b. Order matters: Translate by 1 times Scale by 2 takes
                // x = 3 to 7, and the reverse product takes it to 8.
                float s = 0.0f;
                for (int32_t k = 0; k < 4; ++k) s += a(row, k) * b(k, col);
                r(row, col) = s;
            }
        return r;
    }
    friend constexpr Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
        return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z + a(0, 3) * v.w,
                a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z + a(1, 3) * v.w,
                a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z + a(2, 3) * v.w,
                a(3, 0) * v.x + a(3, 1) * v.y + a(3, 2) * v.z + a(3, 3) * v.w};
    }
    // Exact, element by element.
    friend constexpr bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
        // Matrices that should agree but were rounded differently compare unequal, and a NaN
        // element makes a matrix unequal to itself; 0 and -0 match.
        for (int32_t i = 0; i < 16; ++i)
            if (a.m[i] != b.m[i]) return false;
        return true;
    }
};

}  // namespace Engine
