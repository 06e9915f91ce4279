/*
 * Gives UI tests a fixture that resets the device facts around each test, and tolerance
 * comparisons for rectangles and points. The comparisons return an AssertionResult, so
 * EXPECT_TRUE(Near(a, b)) prints both values when it fails.
 */
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Platform.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "support/EngineFixture.h"

namespace UiTest {

// An engine test that also starts and ends with the default device facts (a 1920 x 1080 screen).
class Fixture : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Platform::ResetForTests();
    }
    void TearDown() override {
        // The engine comes down first, while the platform facts the test chose are still in force.
        EngineTest::TearDown();
        Engine::Platform::ResetForTests();
    }
};

inline std::string Describe(const Engine::Rect& r) {
    std::ostringstream os;
    os << "(x " << r.x << ", y " << r.y << ", w " << r.width << ", h " << r.height << ")";
    return os.str();
}

// Each of the four fields may be off by tol on its own, the limit included. A NaN field fails, as
// a comparison with NaN is false.
inline ::testing::AssertionResult Near(const Engine::Rect& actual, const Engine::Rect& expected, float tol = 1e-3f) {
    bool ok = std::fabs(actual.x - expected.x) <= tol && std::fabs(actual.y - expected.y) <= tol &&
              std::fabs(actual.width - expected.width) <= tol && std::fabs(actual.height - expected.height) <= tol;
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Describe(actual) << " is not " << Describe(expected);
}

inline ::testing::AssertionResult Near(const Engine::Vector3& actual, const Engine::Vector3& expected,
                                       float tol = 1e-3f) {
    // Here tol bounds the straight-line distance: 0.0008 off on both x and y is about 0.00113 and
    // fails.
    if (Engine::Vector3::Distance(actual, expected) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

}  // namespace UiTest
