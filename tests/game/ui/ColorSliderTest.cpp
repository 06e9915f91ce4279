/*
 * Drives a colour picker with four channel sliders through simulated presses and frames, and
 * checks what it shows and what it reports. The fixture wires picker, sliders and slider
 * animations together and turns the picker's events into lines of text, so one comparison covers
 * both their order and their values. Tests start a set-up with Initialize, run frames or press a
 * channel, then compare Shown() and events. Shown() reads the sliders while localColor() is the
 * picker's own colour, and the two differ as long as a set-up is running.
 */
#include "game/ui/ColorSlider.h"

#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "engine/events/Action.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventTestSupport.h"
#include "engine/ui/Slider.h"
#include "game/ui/SliderAnimation.h"

using namespace Engine;
using Game::Scripts::UI::ColorSlider;
using Game::Scripts::UI::SliderAnimation;
using Strings = std::vector<std::string>;

namespace {

// Four sliders 0 .. 1 at 0, each 200 pixels wide from x 100, at y 100 (red), 140, 180 and 220 (alpha); frames of 0.05 s.
class ColorSliderTest : public UiTest::EventFixture {
protected:
    void SetUp() override {
        EventFixture::SetUp();
        Tweens::Init(true, false, TweenLogLevel::Default);
        Runner().SetFrameTime(0.05f);
        RectTransform* canvas = MakeCanvas("Canvas");
        auto* host = UI::CreateObject("Picker", canvas)->gameObject();
        // The host stays inactive until the slider references and listeners are in place, so the
        // picker is first enabled fully wired.
        host->SetActive(false);
        picker = host->AddComponent<ColorSlider>();
        for (int i = 0; i < 4; ++i) {
            Image* background = ImageBox("Channel", canvas, {100, 100 + 40.0f * i, 200, 20});
            sliders[i] = background->gameObject()->AddComponent<Slider>();
            // The slide area is as wide as the slider, so x maps straight to the value: 0.25 lies
            // at 100 + 200 * 0.25 = 150.
            RectTransform* area = Box("Handle Slide Area", background->rectTransform(), {0, 0, 200, 20});
            RectTransform* handle = ImageBox("Handle", area, {0, 0, 0, 0})->rectTransform();
            handle->SetSizeDelta({20, 0});
            sliders[i]->SetHandleRect(handle);
            anims[i] = background->gameObject()->AddComponent<SliderAnimation>();
            anims[i]->m_slider = sliders[i];
        }
        picker->m_colorRedSlider = anims[0];
        picker->m_colorGreenSlider = anims[1];
        picker->m_colorBlueSlider = anims[2];
        picker->m_colorAlphaSlider = anims[3];
        const char* names[] = {"red", "green", "blue", "alpha"};
        Event<float>* channels[] = {&picker->redChanged, &picker->greenChanged, &picker->blueChanged,
                                    &picker->alphaChanged};
        for (int i = 0; i < 4; ++i) {
            // Captured by value below, because the listeners run long after this loop has ended.
            const std::string name = names[i];
            channels[i]->Add(Action<float>([this, name](float v) { events.push_back(name + " " + Show(v)); }));
        }
        picker->colorChanged.Add(Action<Color>([this](Color c) {
            events.push_back("color " + Show(c.r) + " " + Show(c.g) + " " + Show(c.b) + " " + Show(c.a));
        }));
        host->SetActive(true);
    }
    void TearDown() override {
        Tweens::Init(false, true, TweenLogLevel::Default);
        EventFixture::TearDown();
    }
    // Default stream formatting drops trailing zeros: 1.0f gives "1" and 0.25f gives "0.25", as
    // the expected strings spell them.
    static std::string Show(float v) {
        std::ostringstream os;
        os << v;
        return os.str();
    }
    Color Shown() const { return {sliders[0]->value(), sliders[1]->value(), sliders[2]->value(), sliders[3]->value()}; }
    // A press on a channel's slider at the given value.
    void Press(int channel, float value) { Tap({100 + 200 * value, 110 + 40.0f * channel}); }

    ColorSlider* picker = nullptr;
    std::array<Slider*, 4> sliders{};
    std::array<SliderAnimation*, 4> anims{};
    Strings events;
};

TEST_F(ColorSliderTest, AnAnimatedSetUpWithoutEventsMovesTheSlidersSilently) {
    const Color target(1, 0.5f, 0, 1);
    picker->Initialize(target, false);
    EXPECT_EQ(picker->localColor(), target);
    // The default animation time has to outlast these three frames, 0.15 s at most, and end within
    // nine, 0.45 s at most.
    Runner().RunFrames(3);
    EXPECT_TRUE(anims[0]->isAnimating());
    EXPECT_GT(sliders[1]->value(), 0.0f);
    EXPECT_LT(sliders[1]->value(), 0.5f);
    Runner().RunFrames(6);
    EXPECT_EQ(Shown(), target);
    for (auto* a : anims) EXPECT_FALSE(a->isAnimating());
    EXPECT_EQ(events, Strings{});
}

TEST_F(ColorSliderTest, AnImmediateSetUpRaisesNoEvents) {
    picker->m_animationTime = 0.0f;
    const Color target(0.25f, 0.5f, 0.75f, 1);
    picker->Initialize(target, 2.0f, false);  // immediate all the same, with notification
    // No frame has run since the call, so the sliders must have jumped within Initialize itself.
    EXPECT_EQ(Shown(), target);
    EXPECT_EQ(events, Strings{});
}

TEST_F(ColorSliderTest, APlayerMovingAChannelReportsItThenTheWholeColour) {
    picker->m_animationTime = 0.0f;
    picker->Initialize(Color(1, 1, 1, 1));
    Press(1, 0.25f);
    EXPECT_EQ(events, (Strings{"green 0.25", "color 1 0.25 1 1"}));
    EXPECT_EQ(picker->localColor(), Color(1, 0.25f, 1, 1));
}

TEST_F(ColorSliderTest, APlayerMovingAChannelDuringTheSetUpStopsOnlyThatSlider) {
    picker->Initialize(Color(1, 1, 1, 1), 1.0f, false);
    Runner().RunFrames(3);
    Press(2, 0.75f);
    EXPECT_FALSE(anims[2]->isAnimating());
    EXPECT_TRUE(anims[0]->isAnimating());
    Runner().RunFrames(30);
    EXPECT_EQ(Shown(), Color(1, 1, 0.75f, 1));
    // The colour carries red, green and alpha at their target of 1, although their sliders were
    // still on the way when blue was pressed: it is not read off the sliders.
    EXPECT_EQ(events, (Strings{"blue 0.75", "color 1 1 0.75 1"}));
}

TEST_F(ColorSliderTest, WhileDisabledItCompletesTheSetUpAndIgnoresTheSliders) {
    picker->Initialize(Color(0.5f, 0.5f, 0.5f, 0.5f), 1.0f, false);
    Runner().RunFrames(3);
    picker->SetEnabled(false);
    // No frame runs between disabling and this check, so the jump to the target happens inside
    // SetEnabled.
    EXPECT_EQ(Shown(), Color(0.5f, 0.5f, 0.5f, 0.5f));
    for (auto* a : anims) EXPECT_FALSE(a->isAnimating());
    // The slider is a component of its own and still follows the press; the disabled picker just
    // doesn't report it.
    Press(0, 0.25f);
    EXPECT_EQ(sliders[0]->value(), 0.25f);
    EXPECT_EQ(events, Strings{});

    picker->SetEnabled(true);
    Press(3, 0.75f);
    // Red is reported as 0.5 although its slider now stands at 0.25, since the picker did not take
    // over the move made while it was disabled.
    EXPECT_EQ(events, (Strings{"alpha 0.75", "color 0.5 0.5 0.5 0.75"}));
}

TEST_F(ColorSliderTest, DisablingAfterItsSlidersAreGoneIsHarmless) {
    picker->Initialize(Color(1, 1, 1, 1), 1.0f);
    // The animations sit on the same objects as the sliders, so both vanish in the middle of the 1
    // s set-up and the picker is left referring to destroyed components.
    for (auto* s : sliders) Object::DestroyImmediate(s->gameObject());
    picker->SetEnabled(false);
    Runner().RunFrames(3);
    EXPECT_EQ(events, Strings{});
}

}  // namespace
