/*
 * A four-component float vector in which w is treated exactly like the other components: it counts
 * in lengths, dot products, distances and comparisons. Conversions to and from Vector2 and Vector3
 * are implicit, filling with zeros or dropping the tail. Arithmetic goes through the compound
 * assignments, and interpolation, movement and projection are built on that arithmetic. There is
 * no shared state.
 */
#pragma once
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // w stays 0 here, as it does when converting from a Vector3.
    constexpr Vector4(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vector4(float x_, float y_) : x(x_), y(y_) {}
    // Implicit like Vector2 <-> Vector3: missing components are 0, extra ones are dropped.
    constexpr Vector4(const Vector3& v) : x(v.x), y(v.y), z(v.z) {}  // NOLINT
    constexpr Vector4(const Vector2& v) : x(v.x), y(v.y) {}          // NOLINT
    constexpr operator Vector3() const { return {x, y, z}; }         // NOLINT
    // C++ applies at most one user-defined conversion implicitly, so this cannot be left to a
    // chain through Vector3.
    constexpr operator Vector2() const { return {x, y}; }            // NOLINT

    static constexpr Vector4 Zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 One() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    float& operator[](int32_t i) {
        switch (i) {
            case 0: return x;
            case 1: return y;
            case 2: return z;
            case 3: return w;
            default: throw std::out_of_range("Invalid Vector4 index");
        }
    }
    // Reuses the bounds check of the writable overload, so an index outside 0 to 3 throws here
    // too.
    float operator[](int32_t i) const { return const_cast<Vector4&>(*this)[i]; }

    constexpr float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // Zero for vectors too short to normalise reliably.
    Vector4 Normalized() const {
        float m = Magnitude();
        // w is part of the length and is divided as well: (1, 1, 1, 1) has m = 2 and gives 0.5 in
        // each component.
        return m > 1e-5f ? Vector4(x / m, y / m, z / m, w / m) : Zero();
    }
    void Normalize() { *this = Normalized(); }

    constexpr Vector4& operator+=(const Vector4& o) { x += o.x; y += o.y; z += o.z; w += o.w; return *this; }
    constexpr Vector4& operator-=(const Vector4& o) { x -= o.x; y -= o.y; z -= o.z; w -= o.w; return *this; }
    constexpr Vector4& operator*=(float s) { x *= s; y *= s; z *= s; w *= s; return *this; }
    constexpr Vector4& operator/=(float s) { x /= s; y /= s; z /= s; w /= s; return *this; }

    friend constexpr Vector4 operator+(Vector4 a, const Vector4& b) { return a += b; }
    // Copies a, subtracts in place and returns the copy; operator==, Distance and MoveTowards rely
    // on this difference.
    friend constexpr Vector4 operator-(Vector4 a, const Vector4& b) { return a -= b; }
    friend constexpr Vector4 operator-(const Vector4& a) { return {-a.x, -a.y, -a.z, -a.w}; }
    friend constexpr Vector4 operator*(Vector4 a, float s) { return a *= s; }
    friend constexpr Vector4 operator*(float s, Vector4 a) { return a *= s; }
    friend constexpr Vector4 operator/(Vector4 a, float s) { return a /= s; }
    // Approximate: the points are closer than 1e-5.
    friend constexpr bool operator==(const Vector4& a, const Vector4& b) { return (a - b).SqrMagnitude() < 1e-5f * 1e-5f; }

    static constexpr float Dot(const Vector4& a, const Vector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Distance(const Vector4& a, const Vector4& b) { return (a - b).Magnitude(); }
    static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
    static constexpr Vector4 Min(const Vector4& a, const Vector4& b) {
        // Works per component, so the result may equal neither input: (1, 5, 0, 0) and (3, 2, 0,
        // 0) give (1, 2, 0, 0).
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
    }
    static constexpr Vector4 Max(const Vector4& a, const Vector4& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
    }
    // Unlike Lerp, t is used as given, so values outside [0, 1] run past the end points.
    static constexpr Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) { return a + (b - a) * t; }
    static constexpr Vector4 Lerp(const Vector4& a, const Vector4& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

    static Vector4 MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta) {
        Vector4 d = target - current;
        float sqr = d.SqrMagnitude();
        // Returning target itself on arrival avoids rounding drift and lets callers settle exactly
        // on it. The zero test also covers a negative step, which would otherwise divide by zero
        // below.
        if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta)) return target;
        // Distance in w uses up the step like the rest: from Zero toward (0, 0, 0, 4), a step of 1
        // gives (0, 0, 0, 1).
        return current + d / std::sqrt(sqr) * maxDistanceDelta;
    }

    // Zero when onNormal is (nearly) zero.
    static constexpr Vector4 Project(const Vector4& v, const Vector4& onNormal) {
        float sqr = Dot(onNormal, onNormal);
        if (sqr < 1e-15f) return Zero();
        // onNormal may have any length above the cutoff: v = (1, 2, 3, 4) on (0, 0, 0, 2) gives 8
        // / 4 = 2, hence (0, 0, 0, 4).
        return onNormal * (Dot(v, onNormal) / sqr);
    }
};

}  // namespace Engine
