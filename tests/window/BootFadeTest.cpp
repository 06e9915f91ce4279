#include <gtest/gtest.h>

#include <vector>

#include "engine/events/Action.h"
#include "engine/math/Rect.h"
#include "tavro/core/scenemanagement/SceneLoaderBase.h"
#include "window/GameWindowFixture.h"

namespace {

using Tavro::SceneManagement::SceneLoaderBase;
using Tavro::SceneManagement::TransitionHandler;
using Tavro::SceneManagement::TransitionStep;

bool Dark(const Engine::Color32& c) { return c.r < 16 && c.g < 16 && c.b < 16; }

class BootFadeTest : public WindowTests::GameWindowTest {
protected:
    void SetUp() override {
        GameWindowTest::SetUp();
        SceneLoaderBase::OnTransitionStep() += follow;
    }
    void TearDown() override {
        SceneLoaderBase::OnTransitionStep() -= follow;
        GameWindowTest::TearDown();
    }

    TransitionStep last = TransitionStep::FadeBegins;
    bool started = false;
    Engine::Action<const TransitionHandler&, TransitionStep> follow{[this](const TransitionHandler&, TransitionStep step) {
        last = step;
        started = true;
    }};
};

// From the moment the boot's switch reports the screen obscured until it starts clearing, the fade screen's
// black cover fills the screen above its loading indicators; once the switch has ended, the cover is gone.
TEST_F(BootFadeTest, TheFadeCoversTheScreenWhileTheFirstSceneLoads) {
    Boot();
    // Above the loading bar and percentage, which sit in the lowest fifth of the screen.
    const Engine::Rect cover(0.0f, 0.2f * kHeight, kWidth, 0.8f * kHeight);
    int covered = 0;
    bool ended = false;
    for (int frame = 0; frame < 600 && !ended; ++frame) {
        auto shot = Capture();
        ASSERT_NE(shot, nullptr);
        if (!started) continue;
        if (last == TransitionStep::Ended) {
            ended = true;
            break;
        }
        const bool obscured = last == TransitionStep::ScreenObscured || last == TransitionStep::OffersAsked ||
                              last == TransitionStep::LoadStarted || last == TransitionStep::Activated;
        if (!obscured) continue;
        SCOPED_TRACE(frame);
        const auto stats = WindowTests::Measure(*shot, cover, Dark);
        EXPECT_GT(stats.Share(), 0.99f);
        ++covered;
    }
    ASSERT_TRUE(ended) << "the boot's scene switch never ended";
    EXPECT_GT(covered, 0) << "no frame was drawn while the screen was obscured";
    // A few frames after the switch the scene shows through.
    windowRunner->RunFrames(30);
    auto shot = Capture();
    ASSERT_NE(shot, nullptr);
    EXPECT_LT(WindowTests::Measure(*shot, cover, Dark).Share(), 0.9f);
}

}  // namespace
