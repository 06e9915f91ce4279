#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Color32.h"
#include "engine/render/gl/GLRenderBackend.h"

namespace Engine::Testing {

// A hidden 256x256 window with a GL 3.3 core context shared by every test of the program, and a fresh
// backend per test.
class GLTest : public ::testing::Test {
protected:
    static constexpr int32_t kSize = 256;

    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The screen after the frame: ReadScreen's pixels, bottom row first.
    void ReadBack();
    Color32 Pixel(int32_t x, int32_t y) const;

    std::unique_ptr<GLRenderBackend> backend_;
    std::vector<Color32> pixels_;
    int32_t width_ = 0;
    int32_t height_ = 0;
};

// Each channel within tolerance of the expected one.
::testing::AssertionResult Near(const Color32& actual, const Color32& expected, int32_t tolerance = 3);

}  // namespace Engine::Testing
