#pragma once
#include <gtest/gtest.h>

#include "engine/math/Vector3.h"

namespace TestSupport {

// Each component within tolerance of the expected one.
inline void ExpectNear(const Engine::Vector3& actual, const Engine::Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace TestSupport
