/*
 * Exercises the animator's state machine: parameters, conditions, exit times, cross fades, update
 * modes and what survives being disabled. Tests assemble a controller in code, assign it, set
 * parameters and then step time; a parameter change shows no effect until the next update
 * evaluates the transitions. The first state added is the one a controller starts in. Outcomes are
 * read from the current state on layer 0 and from the alpha and position that the playing clips
 * write.
 */
#include <gtest/gtest.h>

#include "AnimationTestSupport.h"
#include "engine/animation/AnimationBindings.h"
#include "engine/animation/AnimationClip.h"
#include "engine/core/Time.h"

namespace {

using namespace Engine;

class AnimatorTest : public AnimationTest::Fixture {
protected:
    // Hidden (alpha 0) by default; the triggers "Show" and "Hide" play 0.5 s fades from any state.
    std::shared_ptr<AnimatorController> ShowHide() {
        auto c = std::make_shared<AnimatorController>("Panel");
        c->AddTrigger("Show");
        c->AddTrigger("Hide");
        // Added first, which makes it the starting state. The constant curve keeps writing alpha
        // 0, so the panel stays hidden without a trigger.
        c->AddState("Hidden", AnimationClip::Builder("Hidden")
                                  .Curve("Panel", Prop::CanvasGroupAlpha, AnimationCurve::Constant(0.0f, 0.5f, 0.0f)));
        c->AddState("Show", AnimationClip::Builder("Show").Curve("Panel", Prop::CanvasGroupAlpha, Line(0.0f, 1.0f, 0.5f)));
        c->AddState("Hide", AnimationClip::Builder("Hide").Curve("Panel", Prop::CanvasGroupAlpha, Line(1.0f, 0.0f, 0.5f)));
        // Without the self-transition ban, a second "Show" during the fade would start it over
        // from alpha 0.
        c->AddAnyStateTransition("Show").If("Show").Duration(0.0f).CanTransitionToSelf(false);
        c->AddAnyStateTransition("Hide").If("Hide").Duration(0.0f).CanTransitionToSelf(false);
        return c;
    }
    // Looks only at the current state; during a cross fade that is still the one being left.
    bool In(const char* state) { return animator->GetCurrentAnimatorStateInfo(0).IsName(state); }
};

TEST_F(AnimatorTest, TriggersDriveShowAndHide) {
    animator->SetRuntimeAnimatorController(ShowHide());
    auto& runner = Runner();
    runner.SetFrameTime(0.05f);
    runner.RunFrames(2);
    EXPECT_TRUE(In("Hidden"));
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);

    animator->SetTrigger("Show");
    // The step in which a transition fires doesn't advance the new state, so the five frames that
    // follow are what count: 5 * 0.05 = 0.25 s, half of the 0.5 s fade.
    runner.RunFrames(1);  // enters Show at its start
    EXPECT_TRUE(In("Show"));
    // The name with its layer in front must match as well as the short one.
    EXPECT_TRUE(In("Base Layer.Show"));
    runner.RunFrames(5);
    EXPECT_NEAR(group->Alpha(), 0.5f, 1e-4f);
    runner.RunFrames(10);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    EXPECT_TRUE(In("Show"));  // the trigger was consumed, Show did not start over
    // Time runs on past the end of a clip that doesn't loop: 15 frames make 0.75 s, which is 1.5
    // lengths, while the alpha stays at its last value.
    EXPECT_GE(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);

    animator->SetTrigger("Hide");
    // One frame to enter Hide and five to play 0.25 s of it, which halves the alpha again.
    runner.RunFrames(6);
    EXPECT_TRUE(In("Hide"));
    EXPECT_NEAR(group->Alpha(), 0.5f, 1e-4f);
    runner.RunFrames(10);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);

    const AnimationClip* hide = animator->RuntimeAnimatorController()->FindClip("Hide");
    ASSERT_NE(hide, nullptr);
    // Derived from the last curve key, since the builder was given no length.
    EXPECT_FLOAT_EQ(hide->Length(), 0.5f);
    EXPECT_EQ(animator->RuntimeAnimatorController()->FindClip("Missing"), nullptr);
    EXPECT_EQ(animator->RuntimeAnimatorController()->AnimationClips().size(), 3u);
}

TEST_F(AnimatorTest, ParametersByNameAndHashShareTheirValues) {
    auto c = std::make_shared<AnimatorController>();
    c->AddFloat("MoveX", 0.25f);
    c->AddBool("Reverse");
    c->AddInt("Gear", 2);
    c->AddState("Idle");
    animator->SetRuntimeAnimatorController(c);
    EXPECT_FLOAT_EQ(animator->GetFloat("MoveX"), 0.25f);
    EXPECT_EQ(animator->GetInteger(Animator::StringToHash("Gear")), 2);
    // Written by hash and read back by name: both must lead to the same stored value.
    animator->SetBool(Animator::StringToHash("Reverse"), true);
    EXPECT_TRUE(animator->GetBool("Reverse"));
    // An undeclared name and a wrong type each log one warning, which makes the two counted below.
    // Neither may create or alter a parameter.
    animator->SetFloat("Missing", 1.0f);
    animator->SetInteger("MoveX", 3);  // wrong type: ignored
    EXPECT_FLOAT_EQ(animator->GetFloat("MoveX"), 0.25f);
    EXPECT_EQ(Log().Count(LogLevel::Warning), 2u);
    // The character pointer and std::string forms have to agree, or a hash computed from one
    // wouldn't find a parameter looked up by the other.
    EXPECT_EQ(Animator::StringToHash("Show"), Animator::StringToHash(std::string("Show")));
    EXPECT_NE(Animator::StringToHash("Show"), Animator::StringToHash("Hide"));
}

// One parameter, one condition on it and whether the transition must fire. If and IfNot rows leave
// the threshold at 0 because they test only set or clear.
struct ConditionCase {
    const char* name;
    AnimatorControllerParameterType type;
    AnimatorConditionMode mode;
    float threshold;
    float value;  // bools and triggers: nonzero is set
    bool fires;
};

TEST_F(AnimatorTest, ConditionsOnBoolIntFloatAndTrigger) {
    using T = AnimatorControllerParameterType;
    using M = AnimatorConditionMode;
    // The comparisons are strict, so each Greater and Less row has a partner where the value
    // equals the threshold and must not fire.
    const ConditionCase cases[] = {
        {"bool if, set", T::Bool, M::If, 0, 1, true},         {"bool if, clear", T::Bool, M::If, 0, 0, false},
        {"bool ifnot, clear", T::Bool, M::IfNot, 0, 0, true}, {"bool ifnot, set", T::Bool, M::IfNot, 0, 1, false},
        {"trigger, set", T::Trigger, M::If, 0, 1, true},      {"trigger, clear", T::Trigger, M::If, 0, 0, false},
        {"int 3 > 2", T::Int, M::Greater, 2, 3, true},        {"int 2 > 2", T::Int, M::Greater, 2, 2, false},
        {"int 1 < 2", T::Int, M::Less, 2, 1, true},           {"int 2 < 2", T::Int, M::Less, 2, 2, false},
        {"int 2 == 2", T::Int, M::Equals, 2, 2, true},        {"int 3 == 2", T::Int, M::Equals, 2, 3, false},
        {"int 3 != 2", T::Int, M::NotEqual, 2, 3, true},      {"int 2 != 2", T::Int, M::NotEqual, 2, 2, false},
        {"float 0.6 > 0.5", T::Float, M::Greater, 0.5f, 0.6f, true},
        {"float 0.5 > 0.5", T::Float, M::Greater, 0.5f, 0.5f, false},
        {"float 0.4 < 0.5", T::Float, M::Less, 0.5f, 0.4f, true},
        {"float 0.5 < 0.5", T::Float, M::Less, 0.5f, 0.5f, false},
    };
    for (const auto& k : cases) {
        // A new controller per case, so no value or pending trigger is left from the row before.
        auto c = std::make_shared<AnimatorController>();
        switch (k.type) {
            case T::Bool: c->AddBool("p"); break;
            case T::Trigger: c->AddTrigger("p"); break;
            case T::Int: c->AddInt("p"); break;
            case T::Float: c->AddFloat("p"); break;
        }
        c->AddState("A");
        c->AddState("B");
        c->AddTransition("A", "B").When(k.mode, "p", k.threshold).Duration(0.0f);
        animator->SetRuntimeAnimatorController(c);
        // Values are set only after the controller is assigned, since the setters look up
        // parameters in the controller the animator has at that moment.
        switch (k.type) {
            case T::Bool: animator->SetBool("p", k.value != 0.0f); break;
            // A trigger is only ever raised here; the clear case is simply one that was never set.
            case T::Trigger: if (k.value != 0.0f) animator->SetTrigger("p"); break;
            case T::Int: animator->SetInteger("p", static_cast<int32_t>(k.value)); break;
            case T::Float: animator->SetFloat("p", k.value); break;
        }
        // With no exit time and a duration of 0, a single step of any length is enough to be in B
        // if the condition holds.
        animator->Update(0.1f);
        EXPECT_EQ(In("B"), k.fires) << k.name;
    }

    // All conditions of a transition must hold.
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("a");
    c->AddInt("n");
    c->AddState("A");
    c->AddState("B");
    c->AddTransition("A", "B").If("a").Greater("n", 1).Duration(0.0f);
    animator->SetRuntimeAnimatorController(c);
    animator->SetBool("a", true);
    // Here "a" is true but "n" still has its default, which isn't above 1, so the transition must
    // wait for the second condition.
    animator->Update(0.1f);
    EXPECT_TRUE(In("A"));
    animator->SetInteger("n", 2);
    animator->Update(0.1f);
    EXPECT_TRUE(In("B"));
}

TEST_F(AnimatorTest, ExitTimeTransitions) {
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("Stop");
    c->AddState("Intro", AnimationClip::Builder("Intro").Length(1.0f));
    c->AddState("Spin", AnimationClip::Builder("Spin").Length(1.0f).Loop());
    c->AddState("End");
    // Exit times count in clip lengths, not seconds. With a length of 1 both are the same here:
    // 0.75 is too early and the fourth quarter step reaches 1.0.
    c->AddTransition("Intro", "Spin").ExitTime(1.0f).Duration(0.0f);
    // In a looping state the exit point returns with each pass: 0.5, then 1.5. Both the point and
    // the condition are needed in the same step, so setting Stop between two points has no effect
    // until the next one.
    c->AddTransition("Spin", "End").If("Stop").ExitTime(0.5f).Duration(0.0f);
    animator->SetRuntimeAnimatorController(c);

    for (int i = 0; i < 3; ++i) animator->Update(0.25f);
    EXPECT_TRUE(In("Intro"));
    animator->Update(0.25f);
    EXPECT_TRUE(In("Spin"));

    animator->Update(0.75f);  // Spin at 0.75: the exit point passed without Stop
    animator->SetBool("Stop", true);
    // Moves from 0.75 to 1.25, a stretch without an exit point, so Spin goes on although Stop is
    // now set.
    animator->Update(0.5f);  // 1.25
    EXPECT_TRUE(In("Spin"));
    animator->Update(0.25f);  // 1.5: the exit point of the next loop
    EXPECT_TRUE(In("End"));
}

TEST_F(AnimatorTest, CrossFadeBlendsLinearlyOverItsDuration) {
    auto c = std::make_shared<AnimatorController>();
    c->AddTrigger("Go");
    c->AddState("A", AnimationClip::Builder("A").Curve("Panel", Prop::CanvasGroupAlpha,
                                                       AnimationCurve::Constant(0.0f, 1.0f, 0.0f)));
    // Only B animates the icon, so the fade has no value from A to blend with for that property.
    c->AddState("B", AnimationClip::Builder("B")
                         .Curve("Panel", Prop::CanvasGroupAlpha, AnimationCurve::Constant(0.0f, 1.0f, 1.0f))
                         .Curve("Panel/Icon", Prop::LocalPositionY, AnimationCurve::Constant(0.0f, 1.0f, 10.0f)));
    c->AddTransition("A", "B").If("Go").Duration(0.5f);
    animator->SetRuntimeAnimatorController(c);
    animator->Update(0.1f);
    animator->SetTrigger("Go");
    // Starts the fade at weight 0; this step isn't counted towards it.
    animator->Update(0.1f);
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("B"));
    // 0.25 s of a 0.5 s fade gives weight 0.5: alpha goes from 0 to 0.5 and the icon from 0
    // towards 10, to 5.
    animator->Update(0.25f);
    EXPECT_NEAR(group->Alpha(), 0.5f, 1e-4f);
    EXPECT_NEAR(icon->transform()->LocalPosition().y, 5.0f, 1e-4f);  // from its value when the fade began
    animator->Update(0.25f);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_TRUE(In("B"));
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);

    animator->CrossFadeInFixedTime("A", 1.0f);
    // A fade requested from code does count this step: 0.5 s of 1 s, halfway from alpha 1 back to
    // 0.
    animator->Update(0.5f);
    EXPECT_NEAR(group->Alpha(), 0.5f, 1e-4f);
    // Cuts the running fade short. The start position is in clip lengths, and the zero-length
    // update applies the request without moving past it.
    animator->Play("B", 0, 0.5f);
    animator->Update(0.0f);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
}

TEST_F(AnimatorTest, UnscaledModeRunsAtTimeScaleZeroAndNormalDoesNot) {
    // Build isn't called: this is still the builder, turned into a clip when passed to Single
    // below.
    auto clip = AnimationClip::Builder("Fade").Curve("Panel", Prop::CanvasGroupAlpha, Line(0.0f, 1.0f));
    auto* other = GameObject::Create("Other");
    // Named like the fixture's panel because the curve path "Panel" is resolved under each
    // animator's own root.
    auto* otherPanel = GameObject::Create("Panel");
    otherPanel->SetParent(other, false);
    auto* otherGroup = otherPanel->AddComponent<CanvasGroup>();
    auto* unscaled = other->AddComponent<Animator>();
    unscaled->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
    unscaled->SetRuntimeAnimatorController(Single(clip));
    animator->SetRuntimeAnimatorController(Single(clip));

    Time::SetTimeScale(0.0f);
    auto& runner = Runner();
    runner.SetFrameTime(0.05f);
    runner.RunFrames(10);
    // Ten frames of 0.05 s are 0.5 s of unscaled time, while the scaled animator gets ten steps of
    // zero.
    EXPECT_NEAR(otherGroup->Alpha(), 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
}

TEST_F(AnimatorTest, DisablingResetsStateAndParametersUnlessKept) {
    for (bool keep : {false, true}) {
        animator->SetRuntimeAnimatorController(ShowHide());
        animator->SetKeepAnimatorStateOnDisable(keep);
        animator->SetTrigger("Show");
        // Consumes the "Show" trigger and enters Show, leaving only "Hide" pending when the
        // animator is disabled.
        animator->Update(0.25f);
        animator->SetTrigger("Hide");  // not consumed: the state is never evaluated
        animator->SetEnabled(false);
        animator->SetEnabled(true);
        // Checked before an update: the kept state is still Show, while the other run is already
        // back in its starting state.
        EXPECT_EQ(In("Show"), keep) << keep;
        // Evaluates transitions without passing time. If the pending trigger was kept it now leads
        // to Hide; if it was cleared nothing fires.
        animator->Update(0.0f);
        EXPECT_EQ(In("Hide"), keep) << keep;
        // The kept run has gone to Hide, so the Hidden check applies only to the other.
        EXPECT_TRUE(keep || In("Hidden"));
    }
}

}  // namespace
