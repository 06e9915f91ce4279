/*
 * Checks packing a colour into one signed 32-bit number and unpacking it, and a touch cache that
 * answers lookups by finger id. The colour tests are plain functions over tables; the cache tests
 * feed touches through Input and advance frames, since the cache is valid for one frame.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/scenes/SceneManager.h"
#include "game/boot/ColorUtils.h"
#include "game/boot/TouchesCache.h"
#include "support/EngineFixture.h"

using namespace Engine;
using Marwendi::ColorUtils;

namespace {

TEST(ColorUtilsTest, EncodeTable) {
    struct Case {
        Color c;
        int32_t packed;
    };
    // Red takes the top byte and alpha the lowest. (0.2, 0.4, 0.6, 0.8) gives the bytes 51, 102,
    // 153, 204, which is 0x336699CC or 862362060. Half red is 127.5 and packs as 127, and channels
    // outside 0 to 1 are clamped first.
    for (auto [c, packed] : {Case{Color(1, 1, 1, 1), -1}, Case{Color(0.5f, 0, 0, 1), 2130706687},
                             Case{Color(0.2f, 0.4f, 0.6f, 0.8f), 862362060}, Case{Color(2, -1, 0, 5), -16776961},
                             Case{Color(0, 0, 0, 0), 0}}) {
        EXPECT_EQ(ColorUtils::EncodeSDR_RGBA(c), packed) << c.r << "," << c.g << "," << c.b << "," << c.a;
    }
}

TEST(ColorUtilsTest, ANaNChannelEncodesAsZero) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        Color c;
        int32_t packed;
    };
    // A NaN red leaves 0x00FFFFFF, and a NaN alpha leaves 0xFFFFFF00, which is -256 as a signed
    // number.
    for (auto [c, packed] : {Case{Color(nan, 1, 1, 1), 16777215}, Case{Color(1, 1, 1, nan), -256},
                             Case{Color(nan, nan, nan, nan), 0}}) {
        EXPECT_EQ(ColorUtils::EncodeSDR_RGBA(c), packed) << c.r << "," << c.g << "," << c.b << "," << c.a;
    }
}

TEST(ColorUtilsTest, DecodeUsesTheFixedMultiplierAndAnUnsignedRed) {
    // All bits are set, so red must come out as 255; a sign-extending shift would make it -1. The
    // multiplier falls just short of 1/255, so full channels end slightly below 1.
    Color c = ColorUtils::DecodeSDR_RGBA(-1);
    for (float ch : {c.r, c.g, c.b, c.a}) EXPECT_FLOAT_EQ(ch, 255 * 0.00392156f);
    EXPECT_GT(c.r, 0.99f);
    Color d = ColorUtils::DecodeSDR_RGBA(862362060);
    EXPECT_FLOAT_EQ(d.r, 51 * 0.00392156f);
    EXPECT_FLOAT_EQ(d.a, 204 * 0.00392156f);
    EXPECT_TRUE(ColorUtils::Approximately(d, Color(0.2f, 0.4f, 0.6f, 0.8f)));
    EXPECT_FALSE(ColorUtils::Approximately(d, Color(0.2f, 0.4f, 0.6f, 0.81f)));
}

class TouchesCacheTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Input::ResetForTests();
    }
    static std::vector<Touch> Fingers(std::initializer_list<int> ids) {
        std::vector<Touch> out;
        for (int id : ids) {
            Touch t;
            t.fingerId = id;
            // The x position repeats the id, so a test can tell which touch it was given.
            t.position = Vector2(static_cast<float>(id), 0);
            out.push_back(t);
        }
        return out;
    }
};

TEST_F(TouchesCacheTest, ReadsInputOncePerFrameAndSearchesOnlyThisFramesTouches) {
    auto& runner = Runner();
    auto* cache = GameObject::Create("touches")->AddComponent<Marwendi::TouchesCache>();
    EXPECT_EQ(cache->ExecutionOrder(), -2147482648);
    Input::SetTouches(Fingers({0, 1, 2, 3, 4}));
    runner.RunFrames(1);
    Touch t;
    int64_t before = Input::TouchReads();
    EXPECT_TRUE(cache->GetTouchByFingerId(4, t));
    EXPECT_FLOAT_EQ(t.position.x, 4);
    EXPECT_TRUE(cache->GetTouchByFingerId(0, t));
    // Two lookups in the same frame cost a single read of the input.
    EXPECT_EQ(Input::TouchReads() - before, 1);

    Input::SetTouches(Fingers({7, 1}));
    runner.RunFrames(1);
    EXPECT_TRUE(cache->GetTouchByFingerId(1, t));
    EXPECT_FALSE(cache->GetTouchByFingerId(4, t));  // stale entry beyond this frame's count
    // A failed lookup also overwrites the output, which held finger 1 until now. Since 0 is a
    // valid finger id, only the return value tells a miss.
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_FALSE(cache->GetTouchByFingerId(-1, t));
}

TEST_F(TouchesCacheTest, RegisteredCacheKeepsItsObjectAcrossScenes) {
    Runner();
    auto* cache = GameObject::Create("touches")->AddComponent<Marwendi::TouchesCache>();
    // The test does not call DontDestroyOnLoad; adding the component is enough to move its object.
    EXPECT_EQ(cache->gameObject()->scene(), SceneManager::DontDestroyOnLoadScene());
}

}  // namespace
