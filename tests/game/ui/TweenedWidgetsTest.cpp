/*
 * Checks widgets that move a value of a UI component over time with tweens: canvas group alpha,
 * image fill and colour, slider value and a counting text, plus a setter that writes alpha
 * directly. A test builds the widget and its target on one object, starts a change with a duration
 * in seconds and plays frames of 0.05 s, so 0.2 s takes about four. Events and notifications are
 * collected in vectors to check their order and number. Among the rules checked are that a
 * duration of zero writes at once, that a new fade replaces the running one and that stopping
 * keeps the value reached.
 */
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/events/Action.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/ui/CanvasGroupAnimation.h"
#include "game/ui/GraphicAlpha.h"
#include "game/ui/ImageColorAnimation.h"
#include "game/ui/ImageFillAnimation.h"
#include "game/ui/NumericTextAnimation.h"
#include "game/ui/SliderAnimation.h"
#include "support/EngineFixture.h"

using namespace Engine;
using Game::Scripts::UI::CanvasGroupAnimation;
using Game::Scripts::UI::GraphicAlpha;
using Game::Scripts::UI::ImageColorAnimation;
using Game::Scripts::UI::ImageFillAnimation;
using Game::Scripts::UI::SliderAnimation;
using Games::Scripts::UI::NumericTextAnimation;

namespace {

// Recycling on, as the game runs; frames of 0.05 s.
class TweenedWidgetsTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // With recycling on, a finished tween object can be used again for another animation. A
        // widget that held on to one could take a foreign tween for its own, which is why the
        // isAnimating checks after an end matter.
        Tweens::Init(true, false, TweenLogLevel::Default);
        Runner().SetFrameTime(0.05f);
    }
    void TearDown() override {
        Tweens::Init(false, true, TweenLogLevel::Default);
        EngineTest::TearDown();
    }
    template <class T>
    T* Make(const std::string& name) {
        // The widget comes without its target; the caller has to assign m_group, m_image and the
        // like before starting a change.
        return UI::CreateObject(name)->gameObject()->AddComponent<T>();
    }
    CanvasGroupAnimation* MakeFade(float alpha, bool blocks) {
        auto* anim = Make<CanvasGroupAnimation>("Fade");
        group = anim->gameObject()->AddComponent<CanvasGroup>();
        group->SetAlpha(alpha);
        group->SetBlocksRaycasts(blocks);
        anim->m_group = group;
        anim->started.Add(Action<>([this] { events.push_back("started"); }));
        anim->finished.Add(Action<>([this] {
            // The entry records whether ray blocking was on at the moment finished was raised, so
            // the list of events also proves the order of the two.
            events.push_back(group->BlocksRaycasts() ? "finished blocking" : "finished");
        }));
        return anim;
    }
    void Frames(int n) { Runner().RunFrames(n); }

    CanvasGroup* group = nullptr;
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

TEST_F(TweenedWidgetsTest, FadeToTheValueItHasRaisesNothing) {
    auto* anim = MakeFade(1.0f, true);
    // The clamp comes before the comparison with the current alpha. Comparing the raw 1.7 would
    // start a fade from 1 to 1 with both its events.
    anim->SetFillAmount(1.7f);  // clamped to 1
    EXPECT_FALSE(anim->isAnimating());
    Frames(10);
    EXPECT_EQ(events, Events{});
}

TEST_F(TweenedWidgetsTest, FadeAnimatesOverItsTimeAndTurnsRayBlockingOnBeforeFinished) {
    auto* anim = MakeFade(0.0f, false);
    // Started is raised inside this call, before a frame is played. Ray blocking stays off while
    // alpha is on its way, and a listener of finished already finds it on.
    anim->SetFillAmount(1.0f);
    EXPECT_EQ(events, Events{"started"});
    EXPECT_TRUE(anim->isAnimating());
    Frames(4);
    EXPECT_GT(group->Alpha(), 0.0f);
    EXPECT_LT(group->Alpha(), 1.0f);
    EXPECT_FALSE(group->BlocksRaycasts());
    Frames(4);  // 0.35 s have passed
    EXPECT_EQ(group->Alpha(), 1.0f);
    EXPECT_EQ(events, (Events{"started", "finished blocking"}));
    EXPECT_FALSE(anim->isAnimating());
}

TEST_F(TweenedWidgetsTest, FadeWithoutTimeSetsAtOnceAndKeepsRayBlocking) {
    auto* anim = MakeFade(1.0f, true);
    // Both events and the write happen inside the call. Ending at alpha 0 leaves ray blocking as
    // it was, here on; the fades that end at 1 and 0.25 switch it on.
    anim->SetFillAmount(0.0f, 0.0f);
    EXPECT_EQ(group->Alpha(), 0.0f);
    EXPECT_EQ(events, (Events{"started", "finished blocking"}));
    EXPECT_TRUE(group->BlocksRaycasts());
}

TEST_F(TweenedWidgetsTest, ASecondFadeReplacesTheFirstWithoutItsCompletion) {
    auto* anim = MakeFade(0.0f, false);
    anim->SetFillAmount(1.0f, 0.2f);
    Frames(2);
    // The first fade is about half way here. Both raise started but only the second raises
    // finished; ten more frames would have let the first one end too, had it still been running.
    anim->SetFillAmount(0.25f, 0.2f);
    Frames(10);
    EXPECT_EQ(group->Alpha(), 0.25f);
    EXPECT_EQ(events, (Events{"started", "started", "finished blocking"}));
}

TEST_F(TweenedWidgetsTest, StopKeepsTheValueReachedAndCompleteJumpsToTheEnd) {
    auto* anim = MakeFade(0.0f, false);
    anim->SetFillAmount(1.0f, 1.0f);
    Frames(5);
    // Stopping raises no finished, and the 30 frames after it are longer than the whole fade, so a
    // tween still alive would move alpha on.
    anim->StopAnimation();
    const float reached = group->Alpha();
    EXPECT_FALSE(anim->isAnimating());
    Frames(30);
    EXPECT_EQ(group->Alpha(), reached);
    EXPECT_EQ(events, Events{"started"});

    anim->SetFillAmount(0.0f, 1.0f);
    Frames(2);
    // Completing writes the end value and raises finished inside the call. The fade ends at 0, so
    // ray blocking stays off and the entry is the plain one.
    anim->CompleteAnimation();
    EXPECT_EQ(group->Alpha(), 0.0f);
    EXPECT_FALSE(anim->isAnimating());
    EXPECT_EQ(events, (Events{"started", "started", "finished"}));
}

TEST_F(TweenedWidgetsTest, DestroyingAnAnimatingWidgetEndsItsTween) {
    auto* anim = MakeFade(0.0f, false);
    anim->SetFillAmount(1.0f, 1.0f);
    Frames(2);
    // Only the animation component is destroyed; the group on the same object lives on and can
    // still be read. Its tween has to end at once, or it would go on writing alpha for a component
    // that is gone.
    Object::DestroyImmediate(anim);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    Frames(30);
    EXPECT_LT(group->Alpha(), 1.0f);
}

TEST_F(TweenedWidgetsTest, FillIsClampedAndSetAtOnceWithoutTime) {
    auto* anim = Make<ImageFillAnimation>("Fill");
    auto* image = anim->gameObject()->AddComponent<Image>();
    anim->m_image = image;
    image->SetFillAmount(0.0f);
    // 1.5 is clamped to 1 and -2 to 0. The 0.2 s take four frames, so six leave a margin.
    anim->SetFillAmount(1.5f, 0.2f);
    EXPECT_TRUE(anim->isAnimating());
    Frames(6);
    EXPECT_EQ(image->FillAmount(), 1.0f);
    EXPECT_FALSE(anim->isAnimating());
    anim->SetFillAmount(-2.0f, 0.0f);
    EXPECT_EQ(image->FillAmount(), 0.0f);
    EXPECT_FALSE(anim->isAnimating());
}

// A slider 0 .. 10 at 0 that records its change notifications.
class SliderAnimationTest : public TweenedWidgetsTest {
protected:
    void SetUp() override {
        TweenedWidgetsTest::SetUp();
        anim = Make<SliderAnimation>("Volume");
        slider = anim->gameObject()->AddComponent<Slider>();
        slider->SetMaxValue(10.0f);
        // The listener is added after the range has been set, so that step cannot put anything
        // into notified.
        slider->onValueChanged().Add([this](float v) { notified.push_back(v); });
        anim->m_slider = slider;
    }
    SliderAnimation* anim = nullptr;
    Slider* slider = nullptr;
    std::vector<float> notified;
};

TEST_F(SliderAnimationTest, ClampsToTheSlidersOwnRange) {
    struct Case {
        float min, max, start, target, reached;
    };
    // The last two sliders run backwards, with min 10 and max 0. Taking min as the lower bound
    // would turn 5 into max(10, min(5, 0)) = 10, so the ends have to be put in order before
    // clamping. Each start differs from its clamped target, otherwise no animation would begin.
    for (const auto& c : {Case{0, 10, 0, 12, 10}, Case{0, 10, 5, -3, 0}, Case{2, 4, 2, 3, 3},
                          Case{10, 0, 0, 5, 5}, Case{10, 0, 0, 12, 10}}) {
        slider->SetMinValue(c.min);
        slider->SetMaxValue(c.max);
        // The start value is written after both ends, so it is placed in the new range and not in
        // that of the previous case.
        slider->SetValueWithoutNotify(c.start);
        anim->SetFillAmount(c.target, 0.2f);
        EXPECT_TRUE(anim->isAnimating()) << c.target;
        Frames(6);
        EXPECT_FLOAT_EQ(slider->value(), c.reached) << c.min << ".." << c.max << " to " << c.target;
        EXPECT_FALSE(anim->isAnimating());
    }
}

TEST_F(SliderAnimationTest, NotifiesEveryValueWrittenOnlyWhenAskedTo) {
    anim->SetFillAmountWithoutNotify(4.0f);
    EXPECT_EQ(slider->value(), 4.0f);
    EXPECT_TRUE(notified.empty());
    // Called without a duration, the slider animation writes at once, and the one write gives one
    // notification.
    anim->SetFillAmount(6.0f);
    EXPECT_EQ(notified, std::vector<float>{6.0f});
    anim->SetFillAmount(6.0f, 0.2f);
    EXPECT_FALSE(anim->isAnimating()) << "already there";

    notified.clear();
    // The choice not to notify holds for the whole animation, not just for its first write.
    anim->SetFillAmountWithoutNotify(8.0f, 0.2f);
    Frames(6);
    EXPECT_EQ(slider->value(), 8.0f);
    EXPECT_TRUE(notified.empty());

    anim->SetFillAmount(2.0f, 0.2f);
    Frames(6);
    ASSERT_GE(notified.size(), 3u);
    EXPECT_LT(notified[0], 8.0f);
    // Each value has to be strictly below the one before, so a repeated notification for the same
    // value, such as a second 2 at the end, fails here.
    for (size_t i = 1; i < notified.size(); ++i) EXPECT_LT(notified[i], notified[i - 1]);
    EXPECT_EQ(notified.back(), 2.0f);
}

TEST_F(SliderAnimationTest, StopKeepsTheValueReachedAndCompleteJumpsToTheEnd) {
    anim->SetFillAmount(10.0f, 1.0f);
    Frames(6);
    anim->StopAnimation();
    const float reached = slider->value();
    EXPECT_GT(reached, 0.0f);
    Frames(30);
    EXPECT_EQ(slider->value(), reached);

    anim->SetFillAmountWithoutNotify(0.0f, 1.0f);
    Frames(2);
    notified.clear();
    // The jump to the end keeps the silence its animation was started with: the slider goes to 0
    // and notified stays empty.
    anim->CompleteAnimation();
    EXPECT_EQ(slider->value(), 0.0f);
    EXPECT_TRUE(notified.empty());
    EXPECT_FALSE(anim->isAnimating());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

class ImageColorAnimationTest : public TweenedWidgetsTest {
protected:
    void SetUp() override {
        TweenedWidgetsTest::SetUp();
        anim = Make<ImageColorAnimation>("Tint");
        image = anim->gameObject()->AddComponent<Image>();
        anim->m_image = image;
        image->SetColor(Color(0.2f, 0.4f, 0.6f, 1.0f));
    }
    ImageColorAnimation* anim = nullptr;
    Image* image = nullptr;
};

TEST_F(ImageColorAnimationTest, WithoutTimeTheColourIsSetAtOnce) {
    const Color target(1.0f, 0.0f, 0.5f, 0.5f);
    anim->SetColor(target, 0.0f);
    EXPECT_EQ(image->GetColor(), target);

    anim->SetColor(Color(0.0f, 0.0f, 0.0f, 1.0f), 1.0f);
    Frames(3);
    // A negative duration acts like zero. The running change to black must be ended as well, or
    // the next 30 frames would carry the colour away from the target again.
    anim->SetColor(target, -1.0f);  // also ends the running animation
    EXPECT_FALSE(anim->isAnimating());
    Frames(30);
    EXPECT_EQ(image->GetColor(), target);
}

TEST_F(ImageColorAnimationTest, AColourWithinOneStepIsLeftAlone) {
    // Each channel is 0.003 away from the image's colour, less than 1/255, which is about 0.0039.
    // Such a target is ignored with and without a duration, so the image keeps its exact old
    // colour.
    const Color near(0.203f, 0.403f, 0.603f, 0.997f);
    anim->SetColor(near, 0.0f);
    anim->SetColor(near, 1.0f);
    EXPECT_FALSE(anim->isAnimating());
    EXPECT_EQ(image->GetColor(), Color(0.2f, 0.4f, 0.6f, 1.0f));
}

TEST_F(ImageColorAnimationTest, AnimatesToTheColourAndForgetsTheTween) {
    const Color target(1.0f, 1.0f, 0.0f, 1.0f);
    anim->SetColor(target, 0.5f);
    // The 0.5 s take ten frames: five leave the colour on its way, and six more go one frame past
    // the end.
    Frames(5);
    EXPECT_TRUE(anim->isAnimating());
    EXPECT_NE(image->GetColor(), target);
    Frames(6);
    EXPECT_EQ(image->GetColor(), target);
    EXPECT_FALSE(anim->isAnimating());
}

TEST_F(TweenedWidgetsTest, GraphicAlphaIsClampedAndKeepsTheColour) {
    struct Case {
        float value;
        float alpha;
    };
    for (const auto& c : {Case{-1.0f, 0.0f}, Case{2.0f, 1.0f}, Case{0.25f, 0.25f}}) {
        auto* setter = Make<GraphicAlpha>("Alpha");
        auto* image = setter->gameObject()->AddComponent<Image>();
        image->SetColor(Color(0.1f, 0.2f, 0.3f, 0.5f));
        setter->m_target = image;
        // The value replaces the old alpha and does not multiply it: 0.25 on an alpha of 0.5 gives
        // 0.25, not 0.125.
        setter->SetAlpha(c.value);
        EXPECT_EQ(image->GetColor().a, c.alpha) << c.value;
        EXPECT_EQ(image->GetColor().r, 0.1f);
        EXPECT_EQ(image->GetColor().g, 0.2f);
        EXPECT_EQ(image->GetColor().b, 0.3f);
    }
}

class NumericTextAnimationTest : public TweenedWidgetsTest {
protected:
    void SetUp() override {
        TweenedWidgetsTest::SetUp();
        anim = Make<NumericTextAnimation>("Count");
        text = anim->gameObject()->AddComponent<Text>();
        anim->m_text = text;
        // The number takes the place of {0}, so 7 is shown as +7.
        anim->m_format = "+{0}";
    }
    NumericTextAnimation* anim = nullptr;
    Text* text = nullptr;
};

TEST_F(NumericTextAnimationTest, CountsEachWholeNumberOnceAndEndsOnTheTarget) {
    anim->SetDuration(2.0f);
    anim->SetEase(Ease::Linear);
    anim->SetCurrentValue(int32_t{100});
    std::vector<std::string> shown;
    // Linear counting to 100 in 2 s goes up by about 2.5 a frame, so some numbers are skipped. The
    // limit of 50 frames, ten more than needed, ends the loop if the tween does not.
    for (int i = 0; i < 50 && Tweens::ActiveCount() > 0; ++i) {
        Frames(1);
        if (shown.empty() || shown.back() != text->GetText()) shown.push_back(text->GetText());
    }
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    EXPECT_EQ(text->GetText(), "+100");
    // Neighbouring repeats were left out above, so equal sizes mean that no text came back after
    // another had been shown.
    EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()).size(), shown.size());
    EXPECT_EQ(anim->GetCurrentValueAsInt(), 100);
    EXPECT_EQ(anim->GetCurrentValue().type(), typeid(int32_t));

    anim->SetDuration(0.0f);
    // The value keeps the type it was set with: a float now replaces the int32_t. Reading 2.5 as
    // an int cuts it to 2.
    anim->SetCurrentValue(2.5f);
    EXPECT_EQ(text->GetText(), "+2.5");
    EXPECT_EQ(anim->GetCurrentValue().type(), typeid(float));
    EXPECT_EQ(anim->GetCurrentValueAsInt(), 2);
    // The next float above 1.79f is about 1.79000008. The text must not show that tail, so it is
    // written with fewer digits than would tell the two floats apart.
    anim->SetCurrentValue(std::nextafter(1.79f, 2.0f));
    EXPECT_EQ(text->GetText(), "+1.79");
}

TEST_F(NumericTextAnimationTest, BoxedValuesOtherThanFloatAndIntAreIgnored) {
    anim->SetDuration(0.0f);
    anim->SetCurrentValue(std::any(int32_t{7}));
    EXPECT_EQ(text->GetText(), "+7");
    // An int64_t, a string, an empty any and a double are passed over without an exception, and
    // both text and value stay at 7. The literal 3.0 is a double; only 3.0f would count as a
    // float.
    for (const std::any& value : {std::any(int64_t{5}), std::any(std::string("9")), std::any(), std::any(3.0)}) {
        anim->SetCurrentValue(value);
        EXPECT_EQ(text->GetText(), "+7");
        EXPECT_EQ(anim->GetCurrentValueAsInt(), 7);
    }
}

TEST_F(NumericTextAnimationTest, DisablingStopsTheCountWhereItIs) {
    anim->SetDuration(1.0f);
    anim->SetCurrentValue(1000.0f);
    Frames(5);
    // Disabling ends the tween but neither jumps to 1000 nor falls back to 0; the value reached
    // can still be read.
    anim->SetEnabled(false);
    const float reached = anim->GetCurrentValueAsFloat();
    EXPECT_GT(reached, 0.0f);
    EXPECT_LT(reached, 1000.0f);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    Frames(30);
    EXPECT_EQ(anim->GetCurrentValueAsFloat(), reached);
}

}  // namespace
