/*
 * Plays clips made with the clip builder through a real animator and checks what reaches the
 * scene: curve values, event calls, warnings and state resets. Each test builds a clip, wraps it
 * in a controller, hands that to the fixture's animator and advances time, either directly with
 * Update or frame by frame through the runner. Results are read back from the fixture's panel,
 * icon and canvas group, or from receivers added to the root. The later tests have a clip or its
 * event destroy, deactivate or rebind the animated objects while the animator is still at work on
 * them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "AnimationTestSupport.h"
#include "engine/animation/AnimationBindings.h"
#include "engine/animation/AnimationClip.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

namespace {

using namespace Engine;
using AnimationTest::EventLog;

class AnimationClipTest : public AnimationTest::Fixture {};

// One point on the time line and the values both curves must have there; iconX is 100 times alpha
// because the two lines differ only in their end value.
struct SampleCase {
    WrapMode wrap;
    float time;
    float alpha;
    float iconX;
};

TEST_F(AnimationClipTest, CurvesDriveAlphaAndChildPositionAtKnownTimes) {
    // With a length of 1, Clamp holds 1.5 at 1.0, Loop keeps the remainder (2.75 gives 0.75), and
    // PingPong runs back on odd passes (1.25 gives 2 - 1.25 = 0.75) and forward on even ones (2.5
    // gives 0.5).
    const SampleCase cases[] = {
        {WrapMode::Clamp, 0.0f, 0.0f, 0.0f},     {WrapMode::Clamp, 0.25f, 0.25f, 25.0f},
        {WrapMode::Clamp, 1.0f, 1.0f, 100.0f},   {WrapMode::Clamp, 1.5f, 1.0f, 100.0f},
        {WrapMode::Loop, 1.25f, 0.25f, 25.0f},   {WrapMode::Loop, 2.75f, 0.75f, 75.0f},
        {WrapMode::PingPong, 1.25f, 0.75f, 75.0f}, {WrapMode::PingPong, 2.5f, 0.5f, 50.0f},
    };
    for (const auto& c : cases) {
        auto clip = AnimationClip::Builder("Show")
                        .Length(1.0f)
                        .Wrap(c.wrap)
                        .Curve("Panel", Prop::CanvasGroupAlpha, Line(0.0f, 1.0f))
                        .Curve("Panel/Icon", Prop::LocalPositionX, Line(0.0f, 100.0f))
                        .Build();
        animator->SetRuntimeAnimatorController(Single(clip));
        // Setting the controller has to start the state from zero, so this one step puts the clip
        // at exactly c.time and nothing carries over from the previous case.
        animator->Update(c.time);
        SCOPED_TRACE("wrap " + std::to_string(static_cast<int>(c.wrap)) + " at " + std::to_string(c.time));
        EXPECT_NEAR(group->Alpha(), c.alpha, 1e-4f);
        EXPECT_NEAR(icon->transform()->LocalPosition().x, c.iconX, 1e-3f);
    }
}

TEST_F(AnimationClipTest, EulerChannelsKeepTheAnglesTheyWrite) {
    // Read back from the rotation, x 120 folds to (60, 180, 180); writing y from that would turn it over.
    auto clip = AnimationClip::Builder("Tilt")
                    .Curve("Panel", Prop::LocalEulerX, Line(0.0f, 120.0f))
                    .Curve("Panel", Prop::LocalEulerY, AnimationCurve::Constant(0.0f, 1.0f, 0.0f))
                    .Build();
    animator->SetRuntimeAnimatorController(Single(clip));
    animator->Update(1.0f);
    // Compares the angle between the two rotations instead of Euler components, since different
    // Euler triples can stand for one orientation.
    EXPECT_LT(Quaternion::Angle(panel->transform()->LocalRotation(), Quaternion::Euler(120.0f, 0.0f, 0.0f)), 0.01f);
}

TEST_F(AnimationClipTest, BuilderDerivesLengthAndRegistersBehaviourFlags) {
    auto* image = panel->AddComponent<Image>();
    // The returned name is the property key that the curve below binds to, so the registration has
    // to come before the clip is built.
    std::string enabled = AnimationBindings::RegisterEnabled<Image>("Image");
    EXPECT_EQ(enabled, "Image.enabled");
    // The infinite tangents on the second key make the curve a step: enabled stays at 1 until 0.5
    // s and is 0 from there on, with no slope between.
    auto clip = AnimationClip::Builder("Blink")
                    .Curve("Panel", enabled, AnimationCurve({{0.0f, 1.0f}, {0.5f, 0.0f, INFINITY, INFINITY}}))
                    .Event(0.75f, "Done")
                    .Build();
    // No Length is given, so it comes from the latest content: the last key is at 0.5 and the
    // event at 0.75, which makes 0.75.
    EXPECT_FLOAT_EQ(clip->Length(), 0.75f);
    animator->SetRuntimeAnimatorController(Single(clip));
    animator->Update(0.25f);
    EXPECT_TRUE(image->Enabled());
    // Steps add up: 0.25 + 0.5 = 0.75, past the key at 0.5.
    animator->Update(0.5f);
    EXPECT_FALSE(image->Enabled());
}

TEST_F(AnimationClipTest, MissingChildPathIsLoggedOnceAndSkipped) {
    // Two curves share the missing path and a third has a valid one, so the test sees both that
    // the log entry is per path and that the valid curve still runs.
    auto clip = AnimationClip::Builder("Show")
                    .Curve("Panel/Gone", Prop::CanvasGroupAlpha, Line(0.0f, 1.0f))
                    .Curve("Panel/Gone", Prop::LocalPositionX, Line(0.0f, 1.0f))
                    .Curve("Panel", Prop::CanvasGroupAlpha, Line(0.0f, 1.0f))
                    .Build();
    animator->SetRuntimeAnimatorController(Single(clip));
    auto& runner = Runner();
    runner.SetFrameTime(0.25f);
    runner.RunFrames(3);
    // Three frames of 0.25 s bring the valid curve to 0.75.
    EXPECT_NEAR(group->Alpha(), 0.75f, 1e-4f);
    // Counts entries of any level that name the path; two curves over three frames would give up
    // to six if the miss were reported on each attempt.
    size_t mentions = 0;
    for (auto& e : Log().Entries())
        if (e.message.find("Panel/Gone") != std::string::npos) ++mentions;
    EXPECT_EQ(mentions, 1u);
}

// A wrap mode, a way of cutting time into frames, and the event names expected in order over the
// whole run.
struct EventCase {
    const char* name;
    WrapMode wrap;
    float frameTime;
    int frames;
    std::vector<std::string> expected;
};

TEST_F(AnimationClipTest, EventsFireOncePerPassIncludingAtTheLoopWrap) {
    // The three loop rows each cover 2.5 s in different steps and must give the same list: S, M, E
    // for each of two full passes, then S and M. E of one pass and S of the next fall on the same
    // instant and both fire. Clamp reaches the end once and stays quiet. Ping-pong turns at 1 and
    // 2, so E and S fire once per turn, with M passed in both directions.
    const EventCase cases[] = {
        {"loop, quarter frames", WrapMode::Loop, 0.25f, 10, {"S", "M", "E", "S", "M", "E", "S", "M"}},
        {"loop, tenth frames", WrapMode::Loop, 0.1f, 25, {"S", "M", "E", "S", "M", "E", "S", "M"}},
        {"loop, one long frame", WrapMode::Loop, 2.5f, 1, {"S", "M", "E", "S", "M", "E", "S", "M"}},
        {"clamp", WrapMode::Clamp, 0.25f, 10, {"S", "M", "E"}},
        {"ping-pong", WrapMode::PingPong, 0.25f, 10, {"S", "M", "E", "M", "S", "M"}},
    };
    // Receivers are found on the animator's own object, so the log sits on the root and serves all
    // the cases.
    auto* log = root->AddComponent<EventLog>();
    for (const auto& c : cases) {
        auto clip = AnimationClip::Builder("Pulse")
                        .Length(1.0f)
                        .Wrap(c.wrap)
                        .Event(0.0f, "S")
                        .Event(0.5f, "M")
                        .Event(1.0f, "E")
                        .Build();
        animator->SetRuntimeAnimatorController(Single(clip));
        log->names.clear();
        for (int i = 0; i < c.frames; ++i) animator->Update(c.frameTime);
        EXPECT_EQ(log->names, c.expected) << c.name;
    }
}

TEST_F(AnimationClipTest, EventsCarryTheirParametersAndAnUnreceivedOneIsLoggedOnce) {
    auto clip = AnimationClip::Builder("Show")
                    .Length(1.0f)
                    .Loop()
                    .Event(0.5f, "OnShown", "panel")
                    .Event(0.5f, "Count", 3)
                    .Event(0.5f, "Scale", 1.5)
                    .Build();
    animator->SetRuntimeAnimatorController(Single(clip));
    // Eight steps of 0.25 s make two passes, so each of the three events comes up twice with
    // nobody to receive it.
    for (int i = 0; i < 8; ++i) animator->Update(0.25f);
    EXPECT_EQ(Log().Count(LogLevel::Warning), 3u);  // one per function name, not per pass

    std::vector<AnimationEvent> got;
    auto* log = root->AddComponent<EventLog>();
    // Copies each event, since the reference is only known to hold during the call.
    log->onEvent = [&](const AnimationEvent& e) { got.push_back(e); };
    // One more pass, now with a receiver: the earlier misses must not keep the events from being
    // delivered.
    for (int i = 0; i < 4; ++i) animator->Update(0.25f);
    // Stops here on a wrong count, because the lines below index into the list. The three events
    // share the time 0.5 and must arrive in the order they were added.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].stringParameter, "panel");
    EXPECT_EQ(got[1].intParameter, 3);
    EXPECT_FLOAT_EQ(got[2].floatParameter, 1.5f);
    EXPECT_EQ(got[0].animationClip, clip.get());
}

TEST_F(AnimationClipTest, DestroyingTargetsMidAnimationIsSafe) {
    // The curves target the panel, its child and, through the empty path, the animator's own
    // object, so destroying one leaves bindings to the others in use.
    auto clip = AnimationClip::Builder("Show")
                    .Length(1.0f)
                    .Loop()
                    .Curve("Panel", Prop::CanvasGroupAlpha, Line(0.0f, 1.0f))
                    .Curve("Panel/Icon", Prop::LocalPositionX, Line(0.0f, 100.0f))
                    .Curve("", Prop::LocalScaleX, Line(1.0f, 2.0f))
                    .Event(0.5f, "Die")
                    .Build();
    animator->SetRuntimeAnimatorController(Single(clip));
    auto& runner = Runner();
    runner.SetFrameTime(0.1f);
    runner.RunFrames(2);
    Object::DestroyImmediate(icon);
    runner.RunFrames(1);
    // The raw pointer can't be tested once the group is gone; the Ref turns false when its object
    // is destroyed.
    Ref<CanvasGroup> watchedGroup(group);
    Object::Destroy(panel);
    runner.RunFrames(2);
    EXPECT_FALSE(watchedGroup);

    // An event receiver that destroys the animator's own object at once, between writes and later events.
    auto* log = root->AddComponent<EventLog>();
    // Added after the first receiver, so it comes later in the same delivery and must get nothing
    // once the first has destroyed the root.
    auto* second = root->AddComponent<EventLog>();
    int secondGot = 0;
    log->onEvent = [&](const AnimationEvent&) { Object::DestroyImmediate(root); };
    second->onEvent = [&](const AnimationEvent&) { ++secondGot; };
    Ref<Animator> watched(animator);
    // Ten frames of 0.1 s span a whole loop, so the event at 0.5 is met wherever the clip stood
    // before.
    runner.RunFrames(10);
    EXPECT_FALSE(watched);
    EXPECT_EQ(secondGot, 0);
}

TEST_F(AnimationClipTest, AClipThatDeactivatesItsOwnObjectResetsAfterItsPass) {
    auto clip = AnimationClip::Builder("Close")
                    .Curve("", Prop::GameObjectActive, AnimationCurve({{0.0f, 1.0f}, {0.5f, 0.0f, INFINITY, INFINITY}}))
                    .Curve("Panel", Prop::CanvasGroupAlpha, Line(1.0f, 0.0f))
                    .Build();
    auto controller = std::make_shared<AnimatorController>("Panel");
    // Idle is added first and is therefore the starting state, the one a reset must return to.
    controller->AddState("Idle");
    controller->AddState("Close", clip);
    controller->AddTrigger("Close");
    controller->AddAnyStateTransition("Close").If("Close").Duration(0.0f);
    animator->SetRuntimeAnimatorController(controller);
    animator->SetTrigger("Close");
    auto& runner = Runner();
    runner.SetFrameTime(0.25f);
    runner.RunFrames(4);
    EXPECT_FALSE(root->ActiveSelf());
    // The first frame enters Close at time 0 and the third reaches 0.5, where the root goes
    // inactive. Alpha 0.5 shows that the rest of that pass was still written; the fourth frame
    // then changes nothing.
    EXPECT_NEAR(group->Alpha(), 0.5f, 1e-4f);
    root->SetActive(true);
    // Read without an update in between, so the reset must already have happened by the time the
    // root is active again.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

// Rebinds its object's animator when the animator enables it.
class Rebinder : public Behaviour {
public:
    void OnEnable() override {
        if (auto* a = GetComponent<Animator>()) a->Rebind();
    }
};

TEST_F(AnimationClipTest, RebindFromCodeAWriteReachesWaitsForTheEndOfThePass) {
    auto* rebinder = root->AddComponent<Rebinder>();
    // Turned off beforehand so that the curve's value of 1 is a real change and OnEnable runs in
    // the middle of the animator's writes.
    rebinder->SetEnabled(false);
    auto clip = AnimationClip::Builder("Wake")
                    .Curve("", AnimationBindings::RegisterEnabled<Rebinder>("Rebinder"),
                           AnimationCurve::Constant(0.0f, 1.0f, 1.0f))
                    .Curve("Panel", Prop::CanvasGroupAlpha, Line(0.0f, 1.0f))
                    .Curve("Panel/Icon", Prop::LocalPositionX, Line(0.0f, 100.0f))
                    .Build();
    animator->SetRuntimeAnimatorController(Single(clip));
    animator->Update(0.5f);
    EXPECT_TRUE(rebinder->Enabled());
    // The icon's curve comes after the one that triggers the rebind; 50 means it was still applied
    // with the time of this pass.
    EXPECT_NEAR(icon->transform()->LocalPosition().x, 50.0f, 1e-3f);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);  // reset by the rebind
}

}  // namespace
