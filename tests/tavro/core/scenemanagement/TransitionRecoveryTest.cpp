#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tavro/core/gui/ServiceFade.h"
#include "tavro/core/scenemanagement/SceneLoaderBase.h"
#include "tavro/core/scenemanagement/SceneSwitchTrace.h"
#include "tavro/core/scenemanagement/TransitionHandler.h"
#include "tavro/support/SceneSwitchFixture.h"

namespace {

using Tavro::ServiceFade;
using Tavro::SceneManagement::SceneLoaderBase;
using Tavro::SceneManagement::TransitionHandler;
using Tavro::SceneManagement::TransitionStep;

class TransitionRecoveryTest : public TavroTests::SceneLoaderTest {};

// A switch asked for as the screen becomes visible again is taken, also when the clearing takes no time.
TEST_F(TransitionRecoveryTest, TheLoaderIsFreeOnceTheScreenIsClearAgain) {
    struct Case {
        const char* name;
        float fade;
        bool stop;
    };
    for (const Case& c : {Case{"zero-length fades", 0.0f, false}, Case{"stopped while darkening", 0.5f, true},
                          Case{"default fades", -1.0f, false}}) {
        SCOPED_TRACE(c.name);
        Engine::SceneManager::LoadImmediately("InitScene", Engine::LoadSceneMode::Single);
        SceneLoaderBase::ResetForTests();
        std::vector<bool> loadingWhenEnded;
        bool requested = false;
        SceneLoaderBase::OnTransitionStep() += [&](const TransitionHandler&, TransitionStep step) {
            if (step != TransitionStep::Ended) return;
            loadingWhenEnded.push_back(Loading());
            if (requested) return;
            requested = true;
            SceneLoaderBase::SwitchToScene("Level_1", c.fade);
        };
        SceneLoaderBase::SwitchToScene("Garage", c.fade);
        if (c.stop) {
            Runner().RunFrames(2);
            TransitionHandler::Stop();
        }
        ASSERT_TRUE(RunUntilSettled());
        EXPECT_EQ(ActiveScene(), "Level_1");
        EXPECT_EQ(loadingWhenEnded, (std::vector<bool>{false, false}));
        EXPECT_FLOAT_EQ(ServiceFade::CurrentAlpha(), 0.0f);
    }
}

TEST_F(TransitionRecoveryTest, AFailingAdCallClearsTheScreenAndFreesTheLoader) {
    int restarts = 0;
    SceneLoaderBase::SimulateTransition([&] { ++restarts; }, [] { throw std::runtime_error("no ad layer"); });
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(restarts, 1);
    EXPECT_FLOAT_EQ(ServiceFade::CurrentAlpha(), 0.0f);
    EXPECT_TRUE(Log().Contains(Engine::LogLevel::Exception, "no ad layer"));
    // The ad-visibility event no longer reaches the finished transition.
    Tavro::ADS::Core::AdsInterop::SetIsFullscreenAdVisible(false);
    Runner().RunFrames(5);
    EXPECT_EQ(restarts, 1);
}

}  // namespace
