/*
 * Checks how colours turn into bytes and back, how their channels add, multiply and blend, and how
 * they travel through JSON as a record field. Colours are compared with EXPECT_EQ, so the match is
 * as strict as Color's own operator==.
 */
#include "engine/math/Color.h"

#include <gtest/gtest.h>

#include <limits>

#include "MathTestUtil.h"
#include "engine/io/JsonFields.h"
#include "engine/math/Color32.h"

namespace {

using Engine::Color;
using Engine::Color32;

TEST(Color, ToBytesClampsAndRounds) {
    struct Case {
        float channel;
        uint8_t byte;
    };
    // Each channel is scaled by 255 and rounded to nearest: 0.5 gives 127.5 and becomes 128, 0.998
    // gives 254.49 and becomes 254, 0.999 gives 254.745 and becomes 255. NaN must land on 0.
    const Case cases[] = {
        {0.0f, 0},   {1.0f, 255}, {-0.5f, 0}, {2.0f, 255}, {0.5f, 128},
        {0.2f, 51},  {0.998f, 254}, {0.999f, 255}, {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        Color32 b = Color(c.channel, 0.0f, 0.0f, c.channel);
        EXPECT_EQ(b.r, c.byte) << c.channel;
        EXPECT_EQ(b.a, c.byte) << c.channel;
    }
    Color back = Color32(255, 51, 0, 128);
    EXPECT_EQ(back, Color(1.0f, 0.2f, 0.0f, 128.0f / 255.0f));
    for (int32_t v = 0; v < 256; ++v) {
        auto byte = static_cast<uint8_t>(v);
        EXPECT_EQ(Color32(Color32(byte, byte, byte, byte)).r, byte);
    }
}

TEST(Color, LerpAndArithmetic) {
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 0.25f), Color(0.25f, 0.25f, 0.25f, 1.0f));
    EXPECT_EQ(Color::Lerp(Color::Clear(), Color::Red(), 3.0f), Color::Red());
    EXPECT_EQ(Color::LerpUnclamped(Color::Black(), Color(0.5f, 0.5f, 0.5f, 1.0f), 2.0f), Color(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(Color(0.5f, 1.0f, 0.2f, 1.0f) * Color(0.5f, 0.5f, 1.0f, 0.5f), Color(0.25f, 0.5f, 0.2f, 0.5f));
    // Addition includes alpha and does not clamp, so two opaque colours sum to an alpha of 2.
    EXPECT_EQ(Color::Red() + Color::Blue(), Color(1.0f, 0.0f, 1.0f, 2.0f));
    EXPECT_EQ(Color().a, 1.0f);
    EXPECT_EQ(Color(0.1f, 0.2f, 0.3f).a, 1.0f);
}

TEST(Color, ReadsAndWritesAsARecordField) {
    const Color c{0.5f, 0.25f, 1.0f, 0.75f};
    const std::string text = Engine::JsonFields::ToJson(c);
    EXPECT_EQ(text, R"({"r":0.5,"g":0.25,"b":1,"a":0.75})");
    Color read;
    Engine::JsonFields::FromJsonOverwrite(R"({"r":0.5,"g":0.25,"b":1})", read);
    EXPECT_EQ(read, (Color{0.5f, 0.25f, 1.0f, 1.0f})) << "a missing channel keeps its default";
}

}  // namespace
