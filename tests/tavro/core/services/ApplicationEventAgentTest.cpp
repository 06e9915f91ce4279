/*
 * Checks how pause, focus and quit notices reach listeners through ApplicationEventAgent.
 * Listeners are added and removed with += and -= on its three events, and adding one brings the
 * agent into being on the service container. The tests then drive Engine::Application or quit the
 * runner and compare what the listeners recorded.
 */
#include "tavro/core/services/ApplicationEventAgent.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/io/Prefs.h"
#include "tavro/core/services/ServicesFixture.h"

namespace {

using Engine::Action;
using Engine::LogLevel;
using Tavro::ApplicationEventAgent;

class ApplicationEventAgentTest : public TavroTests::ServicesTest {
protected:
    std::vector<std::string> heard;
};

TEST_F(ApplicationEventAgentTest, AddingAListenerMakesTheAgentRemovingOneDoesNot) {
    Runner();
    Action<bool> listener = [](bool) {};
    // Removal is tried while no agent exists, since it must not create one just to find nothing to
    // remove.
    ApplicationEventAgent::OnPause() -= listener;
    ApplicationEventAgent::OnQuit() -= Action<>([] {});
    EXPECT_EQ(ApplicationEventAgent::Instance(), nullptr);
    ApplicationEventAgent::OnFocus() += listener;
    ASSERT_NE(ApplicationEventAgent::Instance(), nullptr);
    EXPECT_EQ(ApplicationEventAgent::Instance()->gameObject()->Name(), "ServiceContainer");
}

TEST_F(ApplicationEventAgentTest, PauseAndFocusReachEachListenerOnce) {
    Runner();
    Action<bool> onPause = [this](bool p) { heard.push_back(std::string("pause ") + (p ? "on" : "off")); };
    Action<bool> onFocus = [this](bool f) { heard.push_back(std::string("focus ") + (f ? "on" : "off")); };
    ApplicationEventAgent::OnPause() += onPause;
    ApplicationEventAgent::OnPause() += onPause;  // held once
    ApplicationEventAgent::OnFocus() += onFocus;
    Engine::Application::SetPaused(true);
    Engine::Application::SetFocused(false);
    Engine::Application::SetFocused(true);
    Engine::Application::SetPaused(false);
    // The listener was added twice but held once, so a single removal is enough: the pause that
    // follows leaves no fifth entry in the list.
    ApplicationEventAgent::OnPause() -= onPause;
    Engine::Application::SetPaused(true);
    EXPECT_EQ(heard, (std::vector<std::string>{"pause on", "focus off", "focus on", "pause off"}));
}

TEST_F(ApplicationEventAgentTest, AFailingListenerIsLoggedAndDroppedAndTheOthersStillHear) {
    Runner();
    ApplicationEventAgent::OnPause() += Action<bool>([](bool) { throw std::runtime_error("listener broke"); });
    ApplicationEventAgent::OnPause() += Action<bool>([this](bool) { heard.push_back("second"); });
    Engine::Application::SetPaused(true);
    Engine::Application::SetPaused(false);
    EXPECT_EQ(heard, (std::vector<std::string>{"second", "second"}));
    // Two notices were sent but only one exception was logged, because the throwing listener was
    // dropped after the first. The other one heard both.
    EXPECT_EQ(Log().Count(LogLevel::Exception), 1u);
    EXPECT_TRUE(Log().Contains(LogLevel::Exception, "SafeEvent runtime_error - listener broke"));
}

TEST_F(ApplicationEventAgentTest, QuitRaisesTheEventBeforeThePreferencesAreFlushed) {
    auto& runner = Runner();
    Engine::Prefs::SetInt("score", 12);
    int32_t savesAtQuit = -1;
    // The count is taken before quitting and again inside the listener. Equal values mean the
    // event came before the flush, and the later value of one more shows a single save.
    const int32_t before = Engine::Prefs::SaveCount();
    ApplicationEventAgent::OnQuit() += Action<>([&] { savesAtQuit = Engine::Prefs::SaveCount(); });
    runner.RunFrames(1);
    runner.Quit();
    EXPECT_EQ(savesAtQuit, before);
    EXPECT_EQ(Engine::Prefs::SaveCount(), before + 1);
    // Clearing the values and loading again makes sure the 12 comes from what quitting saved, not
    // from memory.
    Engine::Prefs::DeleteAll();
    Engine::Prefs::Load();
    EXPECT_EQ(Engine::Prefs::GetInt("score"), 12);
}

}  // namespace
