/*
 * A three-component float vector with the operations that need a third dimension: cross product,
 * projection and angles about an axis. It converts implicitly to and from Vector2, so a value can
 * pass between 2D and 3D code without a cast. Cross and Dot are the base of the angle functions,
 * and Dot of the projections, while movement and damping work from squared lengths and
 * ClampMagnitude. Functions return new values, except for the in-place operators, Normalize and
 * the velocity that SmoothDamp updates for its caller.
 */
#pragma once
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

namespace Engine {

// Left-handed: X right, Y up, Z forward.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // z keeps its default of 0.
    constexpr Vector3(float x_, float y_) : x(x_), y(y_) {}
    // Implicit both ways, as game code mixes them freely: z is 0 going up and dropped going down.
    constexpr Vector3(const Vector2& v) : x(v.x), y(v.y) {}  // NOLINT
    // The loss of z is silent: Vector2::Distance accepts two Vector3 values and measures only
    // their x and y.
    constexpr operator Vector2() const { return {x, y}; }    // NOLINT

    static constexpr Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 Up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 Down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 Forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 Back() { return {0.0f, 0.0f, -1.0f}; }
    static constexpr Vector3 Right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 Left() { return {-1.0f, 0.0f, 0.0f}; }

    float& operator[](int32_t i) {
        switch (i) {
            case 0: return x;
            case 1: return y;
            case 2: return z;
            default: throw std::out_of_range("Invalid Vector3 index");
        }
    }
    float operator[](int32_t i) const { return const_cast<Vector3&>(*this)[i]; }

    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // Zero for vectors too short to normalise reliably.
    Vector3 Normalized() const {
        float m = Magnitude();
        // The threshold also avoids dividing by zero. (0, 3, 4) has m = 5 and gives (0, 0.6, 0.8).
        return m > 1e-5f ? Vector3(x / m, y / m, z / m) : Zero();
    }
    void Normalize() { *this = Normalized(); }

    constexpr Vector3& operator+=(const Vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vector3& operator-=(const Vector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }

    friend constexpr Vector3 operator+(Vector3 a, const Vector3& b) { return a += b; }
    friend constexpr Vector3 operator-(Vector3 a, const Vector3& b) { return a -= b; }
    friend constexpr Vector3 operator-(const Vector3& a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vector3 operator*(Vector3 a, float s) { return a *= s; }
    friend constexpr Vector3 operator*(float s, Vector3 a) { return a *= s; }
    friend constexpr Vector3 operator/(Vector3 a, float s) { return a /= s; }
    // Approximate: the points are closer than 1e-5.
    friend constexpr bool operator==(const Vector3& a, const Vector3& b) { return (a - b).SqrMagnitude() < 1e-5f * 1e-5f; }

    static constexpr float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Cross(Up, Forward) == Right.
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).Magnitude(); }
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vector3 Min(const Vector3& a, const Vector3& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static constexpr Vector3 Max(const Vector3& a, const Vector3& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
    static constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
        Vector3 d = target - current;
        float sqr = d.SqrMagnitude();
        // The last test compares squares, which is valid only for a non-negative step, hence the
        // sign check before it.
        if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta)) return target;
        // Scales the unit direction by the step: from the origin toward (0, 0, 10), a step of 3
        // gives (0, 0, 3), and a step of 12 has already returned target above.
        return current + d / std::sqrt(sqr) * maxDistanceDelta;
    }

    static Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
        float sqr = v.SqrMagnitude();
        // Vectors within the limit come back untouched, without rounding from a needless divide
        // and multiply.
        if (sqr > maxLength * maxLength) return v / std::sqrt(sqr) * maxLength;
        return v;
    }

    // Zero when onNormal is (nearly) zero.
    static constexpr Vector3 Project(const Vector3& v, const Vector3& onNormal) {
        // Dividing by the squared length means onNormal need not be a unit vector.
        float sqr = Dot(onNormal, onNormal);
        if (sqr < 1e-15f) return Zero();
        // For v = (3, 4, 0) and onNormal = (2, 0, 0), 6 / 4 = 1.5 scales onNormal to (3, 0, 0).
        return onNormal * (Dot(v, onNormal) / sqr);
    }
    static constexpr Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
        // Removes the part along the normal: (3, 4, 0) with normal (2, 0, 0) leaves (0, 4, 0). A
        // nearly zero normal makes Project return Zero, so v comes back unchanged.
        return v - Project(v, planeNormal);
    }

    // Unsigned angle in degrees, in [0, 180]; 0 when either vector is zero. atan2 keeps small angles exact.
    static float Angle(const Vector3& from, const Vector3& to) {
        // The cross length carries the sine and the dot product the cosine, both scaled by the
        // same two lengths, so the scale cancels out.
        return std::atan2(Cross(from, to).Magnitude(), Dot(from, to)) * Mathf::Rad2Deg;
    }
    // The sign follows Quaternion::AngleAxis about axis: SignedAngle(Forward, Right, Up) == 90.
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
        // axis only picks the sign; the angle is measured directly between the vectors, not after
        // projecting them onto the plane across axis.
        return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
    }

    // Moves current toward target like a critically damped spring. With a distance of 10 along z,
    // no starting velocity, smoothTime 1, maxSpeed 4 and deltaTime 0.5, change is cut to -4, decay
    // is about 0.368, and the step ends at z of about 1.05 with velocity about 2.95.
    static Vector3 SmoothDamp(const Vector3& current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime) {
        smoothTime = Mathf::Max(0.0001f, smoothTime);
        float omega = 2.0f / smoothTime;
        float x = omega * deltaTime;
        float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
        // target is overwritten below, and the overshoot test needs the real one.
        Vector3 originalTarget = target;
        // Limiting the distance the spring sees is what limits the speed.
        Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
        // Places the spring's goal so that current - target equals the limited change; without
        // this the output would jump.
        target = current - change;
        Vector3 temp = (currentVelocity + omega * change) * deltaTime;
        // temp must be computed from the old velocity before this line replaces it.
        currentVelocity = (currentVelocity - omega * temp) * decay;
        Vector3 output = target + (change + temp) * decay;
        if (Dot(originalTarget - current, output - originalTarget) > 0.0f) {
            output = originalTarget;
            currentVelocity = Zero();
        }
        return output;
    }
};

}  // namespace Engine
