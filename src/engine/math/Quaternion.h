#pragma once
#include <cmath>

#include "engine/math/Vector3.h"

namespace Engine {

// Unit quaternion rotation. Angles are in degrees; Euler angles apply Z, then X, then Y.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& euler) { return Euler(euler.x, euler.y, euler.z); }
    // Each angle in [0, 360); x is taken in [-90, 90] before wrapping, and z is 0 at the poles.
    Vector3 EulerAngles() const;

    // Identity for a zero axis.
    static Quaternion AngleAxis(float angle, const Vector3& axis);
    // Z along forward, Y as close to up as possible. Identity for a zero forward; any valid roll when
    // up is parallel to forward.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::Up());
    // The shortest rotation turning from into to; identity when either is zero.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);

    static Quaternion Inverse(const Quaternion& q);
    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Angle in degrees between two rotations, in [0, 180].
    static float Angle(const Quaternion& a, const Quaternion& b);

    // Both take the shorter arc and return a unit quaternion.
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);

    // Identity for a (nearly) zero quaternion.
    static Quaternion Normalize(const Quaternion& q);
    Quaternion Normalized() const { return Normalize(*this); }

    // a * b applies b first, then a.
    friend constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    friend constexpr Vector3 operator*(const Quaternion& q, const Vector3& v) {
        // v + 2w(u x v) + 2u x (u x v), u = (x, y, z)
        Vector3 u(q.x, q.y, q.z);
        Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * q.w + Vector3::Cross(u, t);
    }
    // Approximate, for unit quaternions: the rotations differ by less than about 0.16 degrees (q and -q are
    // the same rotation).
    friend bool operator==(const Quaternion& a, const Quaternion& b) { return std::fabs(Dot(a, b)) > 1.0f - 1e-6f; }
};

}  // namespace Engine
