/*
 * Checks the button and toggle base controls and the two pause buttons by building them on a test
 * canvas and tapping at screen points. Make builds each control; the tests then read its
 * components or send taps and look at the pause state in PauseManager. That state is static, so
 * the fixture clears it before and after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Application.h"
#include "engine/ui/EventTestSupport.h"
#include "tavro/core/gui/PauseButton.h"
#include "tavro/core/gui/PauseToggleButton.h"
#include "tavro/core/gui/ToggleButton.h"
#include "tavro/core/services/PauseManager.h"

namespace TavroTests {

// Keeps the values passed to OnValueChanged in order of arrival, so a test can check both how many
// notifications came and what they said.
class RecordingToggle : public Tavro::ToggleButton {
public:
    void OnValueChanged(bool value) override { heard.push_back(value); }
    std::vector<bool> heard;
};

namespace {

using Engine::AnimatorUpdateMode;
using Engine::Vector2;
using Tavro::PauseManager;

class ControlBasesTest : public UiTest::EventFixture {
protected:
    void SetUp() override {
        EventFixture::SetUp();
        PauseManager::ResetForTests();
        canvas = MakeCanvas("Canvas");
    }
    // The reset comes last, so a pause changed while the base fixture tears down is cleared too.
    void TearDown() override {
        EventFixture::TearDown();
        PauseManager::ResetForTests();
    }
    // A 100 x 100 image at (x, 100) with its pivot in the lower-left corner.
    template <class T>
    T* Make(const std::string& name, float x, bool centerPivot = true, bool withAnimator = false) {
        // The scope stays open until Make returns, which lets center_pivot be set after
        // AddComponent and still be in place when the control wakes.
        Engine::Application::BuildScope scope;
        Engine::Image* image = ImageBox(name, canvas, {x, 100, 100, 100});
        if (withAnimator) image->gameObject()->AddComponent<Engine::Animator>();
        T* control = image->gameObject()->AddComponent<T>();
        control->center_pivot = centerPivot;
        return control;
    }
    Engine::RectTransform* canvas = nullptr;
};

TEST_F(ControlBasesTest, TheBasesTakeTheirControlLetTheAnimatorRunInRealTimeAndCentreThePivot) {
    struct Case {
        bool centerPivot;
        bool withAnimator;
    };
    for (const Case& c : {Case{true, true}, Case{false, true}, Case{true, false}}) {
        const std::string name = std::string("pivot ") + (c.centerPivot ? "centred" : "kept") +
                                 (c.withAnimator ? ", animator" : "");
        auto* button = Make<Tavro::PauseButton>(name + " button", 100, c.centerPivot, c.withAnimator);
        auto* toggle = Make<RecordingToggle>(name + " toggle", 300, c.centerPivot, c.withAnimator);
        EXPECT_EQ(button->button.Get(), button->GetComponent<Engine::Button>()) << name;
        EXPECT_EQ(toggle->toggle.Get(), toggle->GetComponent<Engine::Toggle>()) << name;
        struct Made {
            Engine::RectTransform* rt;
            float x;
        };
        for (const Made& m : {Made{button->rectTransform.Get(), 100}, Made{toggle->rectTransform.Get(), 300}}) {
            ASSERT_NE(m.rt, nullptr) << name;
            // The rectangle stays where it was.
            EXPECT_EQ(m.rt->Pivot(), c.centerPivot ? Vector2(0.5f, 0.5f) : Vector2(0, 0)) << name;
            // Moving the pivot from the corner to the centre of a 100 x 100 box shifts the
            // anchored position by half the size: the button goes from (100, 100) to (150, 150),
            // the toggle from (300, 100) to (350, 150).
            EXPECT_EQ(m.rt->AnchoredPosition(), c.centerPivot ? Vector2(m.x + 50, 150) : Vector2(m.x, 100)) << name;
            auto* animator = m.rt->GetComponent<Engine::Animator>();
            EXPECT_EQ(animator != nullptr, c.withAnimator) << name;
            if (animator) {
                EXPECT_EQ(animator->UpdateMode(), AnimatorUpdateMode::UnscaledTime) << name;
            }
        }
        // The next case puts its controls at the same two places, so these go at once.
        Engine::Object::DestroyImmediate(button->gameObject());
        Engine::Object::DestroyImmediate(toggle->gameObject());
    }
}

TEST_F(ControlBasesTest, PauseButtonsSetOrToggleThePauseWhenTapped) {
    Make<Tavro::PauseButton>("Pause", 100)->pause = true;
    Make<Tavro::PauseButton>("Resume", 300)->pause = false;
    Make<Tavro::PauseToggleButton>("Toggle", 500);
    struct Step {
        float x;
        bool paused;
    };
    // x picks the button: 150 falls in Pause (100 to 200), 350 in Resume, 550 in Toggle. The
    // repeated 150 shows that Pause sets the state and does not flip it, while the two taps at 550
    // switch it on and off again.
    const Step steps[] = {{150, true}, {150, true}, {350, false}, {550, true}, {550, false}, {350, false}};
    for (const Step& s : steps) {
        Tap({s.x, 150});
        EXPECT_EQ(PauseManager::IsPaused(), s.paused) << s.x;
    }
}

TEST_F(ControlBasesTest, AToggleButtonHearsItsToggleFromTapsAndFromSetToggle) {
    auto* toggle = Make<RecordingToggle>("Toggle", 100);
    // The toggle starts off, so the tap turns it on and each SetToggle call after it is a real
    // change.
    Tap({150, 150});
    toggle->SetToggle(false);
    toggle->SetToggle(true);
    EXPECT_EQ(toggle->heard, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(toggle->toggle->isOn());
}

}  // namespace
}  // namespace TavroTests
