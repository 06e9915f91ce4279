/*
 * Gives the math tests printable values and tolerant comparisons. The comparisons return an
 * AssertionResult, so a test wraps them in EXPECT_TRUE and a failure shows both values and the
 * tolerance or angle, using the same PrintTo overloads that gtest calls.
 */
#pragma once
#include <gtest/gtest.h>

#include <ostream>
#include <sstream>

#include "engine/math/Math.h"

// Readable failure output for the math types (found by argument-dependent lookup).
namespace Engine {
inline void PrintTo(const Vector2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(const Vector3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
inline void PrintTo(const Vector4& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}
inline void PrintTo(const Quaternion& q, std::ostream* os) {
    *os << "Q(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ") euler ";
    // The Vector3 overload has to be declared above this one for the call to resolve to it.
    PrintTo(q.EulerAngles(), os);
}
inline void PrintTo(const Color& c, std::ostream* os) { *os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")"; }
}  // namespace Engine

namespace MathTest {

inline ::testing::AssertionResult Near(const Engine::Vector3& actual, const Engine::Vector3& expected, float tol = 1e-5f) {
    // A NaN distance fails this comparison and is reported as a failure, not passed by accident.
    if (Engine::Vector3::Distance(actual, expected) <= tol) return ::testing::AssertionSuccess();
    std::ostringstream os;
    Engine::PrintTo(actual, &os);
    os << " is not within " << tol << " of ";
    Engine::PrintTo(expected, &os);
    return ::testing::AssertionFailure() << os.str();
}

// The same rotation (q and -q alike), to within tolDegrees.
inline ::testing::AssertionResult SameRotation(const Engine::Quaternion& actual, const Engine::Quaternion& expected,
                                               float tolDegrees = 1e-3f) {
    // Comparing by angle avoids a false mismatch, since the four components of equal rotations can
    // differ in sign.
    float angle = Engine::Quaternion::Angle(actual, expected);
    if (angle <= tolDegrees) return ::testing::AssertionSuccess();
    std::ostringstream os;
    Engine::PrintTo(actual, &os);
    os << " is " << angle << " degrees from ";
    Engine::PrintTo(expected, &os);
    return ::testing::AssertionFailure() << os.str();
}

}  // namespace MathTest
