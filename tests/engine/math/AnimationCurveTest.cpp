/*
 * Checks AnimationCurve: cubic interpolation between keys, the factory functions, wrapping outside
 * the key range, editing of the key list, and JSON reading and writing. The tests build their own
 * curves and share no state. Expected values are mostly worked out by hand from the Hermite
 * formula, with times picked so that the fractions come out exact. Evaluation relies on keys being
 * sorted with unique, finite times, so the later tests check that construction, edits and JSON
 * input all keep that order.
 */
#include "engine/math/AnimationCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/io/JsonFields.h"

namespace {

using Engine::AnimationCurve;
using Engine::Keyframe;
using Engine::WrapMode;

constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(AnimationCurve, HermiteValuesAtKeysAndBetween) {
    // Tangents are slopes per unit of time, so they scale with the segment length (2 here).
    AnimationCurve curve({Keyframe(0.0f, 1.0f, 0.0f, 2.0f), Keyframe(2.0f, 3.0f, -1.0f, 0.0f)});
    struct Case {
        float time, value;
    };
    // At time 0.5 the segment is a quarter done, so the weights are 0.84375 and 0.15625 for the
    // values, 0.140625 and -0.046875 for the tangents. With tangents scaled by length 2: 0.84375*1
    // + 0.140625*4 + 0.15625*3 + 0.046875*2 = 1.96875.
    const Case cases[] = {
        {0.0f, 1.0f}, {0.5f, 1.96875f}, {1.0f, 2.75f}, {2.0f, 3.0f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(curve.Evaluate(c.time), c.value) << c.time;
    // The slope leaving the first key is its out-tangent.
    float h = 1e-3f;
    EXPECT_NEAR((curve.Evaluate(h) - curve.Evaluate(0.0f)) / h, 2.0f, 1e-2f);
    // The slope arriving at the last key is its in-tangent, measured backwards from the key so
    // that both samples stay in range.
    EXPECT_NEAR((curve.Evaluate(2.0f) - curve.Evaluate(2.0f - h)) / h, -1.0f, 1e-2f);
}

TEST(AnimationCurve, ThreeKeysPickTheirSegment) {
    // The keys are given out of time order, so the constructor has to sort them before a segment
    // can be found.
    AnimationCurve curve({Keyframe(4000.0f, 1.0f, 0.0f, 0.0f), Keyframe(0.0f, 0.0f, 0.0f, 0.0f),
                          Keyframe(7000.0f, 0.25f, 0.0f, 0.0f)});
    EXPECT_FLOAT_EQ(curve.Evaluate(2000.0f), 0.5f);
    EXPECT_FLOAT_EQ(curve.Evaluate(4000.0f), 1.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(5500.0f), 0.625f);
    // A quarter of the way from 0 to 1: 3*0.0625 - 2*0.015625 = 0.15625.
    EXPECT_FLOAT_EQ(curve.Evaluate(1000.0f), 0.15625f);  // flat tangents: smoothstep
}

TEST(AnimationCurve, FactoriesBuildLinesEasesAndConstants) {
    AnimationCurve line = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.1f);
    for (float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.9f, 1.0f}) EXPECT_NEAR(line.Evaluate(t), 1.0f - 0.9f * t, 1e-6f) << t;
    EXPECT_FLOAT_EQ(AnimationCurve::Linear(0.0f, 0.0f, 7000.0f, 0.25f).Evaluate(3500.0f), 0.125f);

    AnimationCurve ease = AnimationCurve::EaseInOut(0.0f, 1.0f, 100.0f, 0.3f);
    EXPECT_FLOAT_EQ(ease.Evaluate(50.0f), 0.65f);
    // Flat tangents at both ends: a quarter of the way through, 0.15625 of the drop from 1 to 0.3
    // is done, where a line would have done 0.25.
    EXPECT_FLOAT_EQ(ease.Evaluate(25.0f), 1.0f - 0.7f * 0.15625f);

    EXPECT_FLOAT_EQ(AnimationCurve::Constant(0.0f, 1.0f, 0.2f).Evaluate(0.4f), 0.2f);
    EXPECT_EQ(AnimationCurve::Linear(1.0f, 2.0f, 1.0f, 5.0f).Length(), 1);  // zero span: no division by it
}

TEST(AnimationCurve, WrapModesBeforeAndAfterTheKeys) {
    AnimationCurve curve = AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 2.0f);
    struct Case {
        WrapMode mode;
        float time, value;
    };
    // The curve's value equals its time on 0 to 2, so each expected value is the wrapped time.
    // Loop repeats every 2, taking -0.5 to 1.5. PingPong repeats every 4 and runs backwards in the
    // second half, taking 3 to 1. Time 2 lies on the last key and is not wrapped, whereas 4 loops
    // to 0.
    const Case cases[] = {
        {WrapMode::Clamp, -1.0f, 0.0f},   {WrapMode::Clamp, 3.0f, 2.0f},     {WrapMode::Loop, 3.0f, 1.0f},
        {WrapMode::Loop, -0.5f, 1.5f},    {WrapMode::Loop, 4.0f, 0.0f},      {WrapMode::Loop, 2.0f, 2.0f},
        {WrapMode::PingPong, 3.0f, 1.0f}, {WrapMode::PingPong, -0.5f, 0.5f}, {WrapMode::PingPong, 5.0f, 1.0f},
        {WrapMode::PingPong, -3.0f, 1.0f}, {WrapMode::PingPong, 4.0f, 0.0f},
    };
    for (const Case& c : cases) {
        AnimationCurve wrapped = curve;
        wrapped.SetPreWrapMode(c.mode);
        wrapped.SetPostWrapMode(c.mode);
        EXPECT_NEAR(wrapped.Evaluate(c.time), c.value, 1e-6f) << static_cast<int>(c.mode) << " at " << c.time;
    }
    // Each side has its own mode.
    AnimationCurve mixed = curve;
    mixed.SetPreWrapMode(WrapMode::Loop);
    EXPECT_NEAR(mixed.Evaluate(-0.5f), 1.5f, 1e-6f);
    // The post mode was left at its default, which clamps to the last value.
    EXPECT_EQ(mixed.Evaluate(3.0f), 2.0f);

    // A key range that does not start at 0.
    AnimationCurve offset = AnimationCurve::Linear(10.0f, 0.0f, 12.0f, 2.0f);
    offset.SetPostWrapMode(WrapMode::Loop);
    // 13 is 1 past the end, so it wraps to 11, measured from the first key at 10 and not from 0.
    EXPECT_NEAR(offset.Evaluate(13.0f), 1.0f, 1e-6f);
}

TEST(AnimationCurve, InfiniteTangentHoldsTheValue) {
    // The infinite out-tangent turns the segment into a step: it holds 1 right up to the next key,
    // where 5 takes over.
    AnimationCurve steps({Keyframe(0.0f, 1.0f, 0.0f, kInf), Keyframe(1.0f, 5.0f, 0.0f, 0.0f)});
    EXPECT_EQ(steps.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(steps.Evaluate(1.0f), 5.0f);
}

TEST(AnimationCurve, DegenerateCurvesAndTimesDoNotFault) {
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
    AnimationCurve single({Keyframe(3.0f, 7.0f)});
    // One key spans no time, so looping has no period to divide by and must return the key's
    // value.
    single.SetPostWrapMode(WrapMode::Loop);
    EXPECT_EQ(single.Evaluate(-100.0f), 7.0f);
    EXPECT_EQ(single.Evaluate(100.0f), 7.0f);

    AnimationCurve curve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_TRUE(std::isnan(curve.Evaluate(std::numeric_limits<float>::quiet_NaN())));
    // Clamping copes with infinite times by giving the end values, but looping can't reduce
    // infinity to a time in the range and yields NaN, as the last check shows.
    EXPECT_EQ(curve.Evaluate(kInf), 1.0f);
    EXPECT_EQ(curve.Evaluate(-kInf), 0.0f);
    curve.SetPostWrapMode(WrapMode::Loop);
    EXPECT_TRUE(std::isnan(curve.Evaluate(kInf)));
}

TEST(AnimationCurve, KeysStaySortedWithUniqueFiniteTimes) {
    // Five keys go in and two remain: those with NaN or infinite times are dropped, and the two at
    // time 2 become one.
    AnimationCurve curve({Keyframe(2.0f, 20.0f), Keyframe(0.0f, 0.0f), Keyframe(2.0f, 21.0f),
                          Keyframe(std::numeric_limits<float>::quiet_NaN(), 9.0f), Keyframe(kInf, 9.0f)});
    ASSERT_EQ(curve.Length(), 2);
    EXPECT_EQ(curve.Keys()[0].time, 0.0f);
    EXPECT_EQ(curve.Keys()[1].value, 21.0f);  // the later duplicate wins

    // AddKey returns the index where the key landed, or -1 if its time is taken or not finite,
    // leaving the curve unchanged.
    EXPECT_EQ(curve.AddKey(1.0f, 10.0f), 1);
    EXPECT_EQ(curve.AddKey(1.0f, 11.0f), -1);
    EXPECT_EQ(curve.AddKey(std::numeric_limits<float>::quiet_NaN(), 1.0f), -1);
    EXPECT_EQ(curve.AddKey(-1.0f, 5.0f), 0);
    ASSERT_EQ(curve.Length(), 4);

    // Moving a key can change its index: times -1, 0, 1, 2 become 0, 1, 2, 3, so the key that was
    // first is now at index 3.
    EXPECT_EQ(curve.MoveKey(0, Keyframe(3.0f, 30.0f)), 3);
    EXPECT_EQ(curve.Keys()[3].value, 30.0f);
    EXPECT_EQ(curve.MoveKey(0, Keyframe(1.0f, 0.0f)), -1);  // taken by another key
    EXPECT_EQ(curve.Keys()[0].time, 0.0f);
    EXPECT_EQ(curve.MoveKey(1, Keyframe(1.0f, 12.0f)), 1);  // its own time is fine
    EXPECT_EQ(curve.MoveKey(9, Keyframe(8.0f, 0.0f)), -1);

    // Indexes outside the list are ignored; 4 is one past the last key.
    curve.RemoveKey(-1);
    curve.RemoveKey(4);
    EXPECT_EQ(curve.Length(), 4);
    curve.RemoveKey(0);
    EXPECT_EQ(curve.Keys()[0].time, 1.0f);
}

TEST(AnimationCurve, ReadsAndWritesAsARecordField) {
    AnimationCurve curve({{0.0f, 0.0f, 0.0f, 1.0f}, {2.0f, 4.0f}});
    curve.SetPostWrapMode(WrapMode::Loop);
    const std::string text = Engine::JsonFields::ToJson(curve);
    // Wrap modes are stored as integers, Clamp as 0 and Loop as 1, so renumbering the enum would
    // change the meaning of saved curves.
    EXPECT_EQ(text,
              R"({"keys":[{"time":0,"value":0,"inTangent":0,"outTangent":1},)"
              R"({"time":2,"value":4,"inTangent":0,"outTangent":0}],"preWrapMode":0,"postWrapMode":1})");
    AnimationCurve read;
    Engine::JsonFields::FromJsonOverwrite(text, read);
    EXPECT_EQ(read.Length(), 2);
    EXPECT_EQ(read.PostWrapMode(), WrapMode::Loop);
    EXPECT_FLOAT_EQ(read.Evaluate(1.0f), curve.Evaluate(1.0f));

    // keys read out of order, or sharing a time, are kept the way SetKeys keeps them
    Engine::JsonFields::FromJsonOverwrite(R"({"keys":[{"time":3,"value":1},{"time":1,"value":5},{"time":3,"value":2}]})",
                                          read);
    // Of the two keys at time 3 the later one, with value 2, is kept, and time 1 moves to the
    // front.
    ASSERT_EQ(read.Length(), 2);
    EXPECT_EQ(read.Keys()[0].time, 1.0f);
    EXPECT_EQ(read.Keys()[1].value, 2.0f);
}

}  // namespace
