/*
 * Drives the dialogue, pause, quit and service-message panels through whole frames, with scripted
 * taps and keys, and checks their state in between. MakePanel builds a scene canvas with one panel
 * on it; Open and MessageShown read which objects are active. Opening and closing are spread over
 * several frames, so the tests run frames between a request and the check of its end result. The
 * pause tests go through PauseManager, to which the panel reacts and which it also changes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "tavro/core/ads/AdsInterop.h"
#include "tavro/core/gui/DialoguePanel.h"
#include "tavro/core/gui/PanelsFixture.h"
#include "tavro/core/gui/PausePanel.h"
#include "tavro/core/gui/QuitMenu.h"
#include "tavro/core/gui/ServiceMessage.h"
#include "tavro/core/services/PauseManager.h"

namespace {

using Tavro::DialoguePanel;
using Tavro::PauseManager;
using Tavro::PausePanel;
using Tavro::QuitMenu;
using Tavro::ServiceMessage;
using Tavro::WarningPanel;
using Tavro::ADS::Core::AdsInterop;

class FrameworkPanelsTest : public TavroTests::PanelsTest {
protected:
    // The flag is raised anew for each test because TearDown leaves it lowered.
    void SetUp() override {
        PanelsTest::SetUp();
        s_withMessage = true;
        Engine::Resources::RegisterTemplate(ServiceMessage::kTemplateName, &BuildServiceMessage);
    }
    void TearDown() override {
        PanelsTest::TearDown();
        s_withMessage = false;
    }

    // A scene canvas with the panel's object holding a full-screen blocker and the box in the middle; the
    // fields are set before the component wakes.
    template <class T = DialoguePanel>
    T* MakePanel(bool contains_external_links = false, bool disable_on_overlap_view = true) {
        Engine::Application::BuildScope scope;
        auto* canvas = Engine::UI::CreateObject("Canvas");
        canvas->gameObject()->AddComponent<Engine::Canvas>();
        canvas->gameObject()->AddComponent<Engine::GraphicRaycaster>();
        auto* host = Full("Dialog", canvas);
        auto* blocker = Full("Blocker", host);
        blocker->gameObject()->AddComponent<Engine::Image>();
        auto* box = Full("Pannel", host);
        // The box covers the middle fifth of the canvas in each direction, so a tap at (10, 10)
        // misses it and lands on the blocker.
        box->SetAnchorMin({0.4f, 0.4f});
        box->SetAnchorMax({0.6f, 0.6f});
        box->gameObject()->AddComponent<Engine::Image>();
        T* panel = host->gameObject()->AddComponent<T>();
        panel->pannel = box;
        panel->blocker = blocker->gameObject();
        panel->contains_external_links = contains_external_links;
        panel->disable_on_overlap_view = disable_on_overlap_view;
        panel->OnVisibleChanged += [this, panel](bool on) {
            visibleChanged.push_back(std::string(on ? "on" : "off") + "@" +
                                     std::to_string(panel->pannel->transform()->LocalScale().x));
        };
        return panel;
    }
    // Reads whether the box object is active, which can differ from isVisible: a panel hidden
    // under a warning is not open but may still count as visible.
    static bool Open(DialoguePanel* panel) { return panel->pannel->gameObject()->ActiveSelf(); }
    // Takes two frames, one with the key down and one after its release, so that the next Press
    // counts as a new key press.
    void Press(Engine::KeyCode key) {
        Engine::ScriptedInput::PressKey(key);
        Runner().Step();
        Engine::ScriptedInput::ReleaseKey(key);
        Runner().Step();
    }

    // Static because the template is registered as a plain function pointer, which has no fixture
    // object to read from.
    static inline bool s_withMessage = true;
    static Engine::GameObject* BuildServiceMessage() {
        if (!s_withMessage) return nullptr;
        auto* root = Engine::UI::CreateObject("ServiceMessage");
        auto* agent = root->gameObject()->AddComponent<ServiceMessage>();
        agent->message = Engine::UI::CreateObject("Text", root)->gameObject()->AddComponent<Engine::Text>();
        agent->message->gameObject()->SetActive(false);
        return root->gameObject();
    }
    static bool MessageShown() {
        ServiceMessage* agent = ServiceMessage::Instance();
        return agent && agent->message && agent->message->gameObject()->ActiveSelf();
    }

    std::vector<std::string> visibleChanged;

private:
    static Engine::RectTransform* Full(const char* name, Engine::RectTransform* parent) {
        auto* rect = Engine::UI::CreateObject(name, parent);
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetSizeDelta({0, 0});
        return rect;
    }
};

TEST_F(FrameworkPanelsTest, APanelStartsClosedAndABlockerClickDuringTheOpeningIsIgnored) {
    DialoguePanel* panel = MakePanel();
    Runner().RunFrames(1);
    EXPECT_FALSE(Open(panel));
    EXPECT_FALSE(panel->blocker->ActiveSelf());
    EXPECT_EQ(panel->pannel->transform()->LocalScale().x, 0.0f);

    panel->ShowPannel(true, true);
    Tap({10.0f, 10.0f});  // the click lands 0.2 s in
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(Open(panel));
    // The same tap now closes the panel, as the opening is over; the box and blocker are checked
    // three frames later, to give the closing time to end.
    Tap({10.0f, 10.0f});
    EXPECT_FALSE(panel->isVisible());
    Runner().RunFrames(3);
    EXPECT_FALSE(Open(panel));
    EXPECT_FALSE(panel->blocker->ActiveSelf());
}

TEST_F(FrameworkPanelsTest, VisibleChangedComesAtTheStartOfOpeningAndAtTheEndOfClosing) {
    DialoguePanel* panel = MakePanel();
    Runner().RunFrames(1);
    // Drops what was recorded while the panel started, so that only the events of ShowPannel are
    // compared.
    visibleChanged.clear();
    panel->ShowPannel(true, true);
    EXPECT_EQ(visibleChanged, std::vector<std::string>{"on@0.000000"});
    Runner().RunFrames(5);
    EXPECT_FLOAT_EQ(panel->pannel->transform()->LocalScale().x, 1.0f);
    panel->ShowPannel(false, true);
    // Right after the call the box still has some size and the count is still one: the off event
    // waits until the scale reaches 0.
    EXPECT_GT(panel->pannel->transform()->LocalScale().x, 0.0f);
    EXPECT_EQ(visibleChanged.size(), 1u);
    Runner().RunFrames(5);
    EXPECT_EQ(visibleChanged, (std::vector<std::string>{"on@0.000000", "off@0.000000"}));
}

TEST_F(FrameworkPanelsTest, AnOpeningThatCutsAClosingKeepsThePanelOpen) {
    DialoguePanel* panel = MakePanel();
    Runner().RunFrames(1);
    panel->ShowPannel(true, true);
    Runner().RunFrames(5);
    panel->ShowPannel(false, true);
    // One frame leaves the closing unfinished. The ten frames after the new opening are twice what
    // a full closing gets in the test above, so a closing still running would have shut the box by
    // the final check.
    Runner().RunFrames(1);
    panel->ShowPannel(true, true);
    Runner().RunFrames(10);
    EXPECT_TRUE(Open(panel));
    EXPECT_FLOAT_EQ(panel->pannel->transform()->LocalScale().x, 1.0f);
}

TEST_F(FrameworkPanelsTest, AHigherOrderedViewClosesThePanelOrOnlyHidesIt) {
    for (bool disable : {true, false}) {
        SCOPED_TRACE(disable ? "disable_on_overlap_view" : "hide only");
        DialoguePanel* panel = MakePanel(true, disable);
        Runner().RunFrames(1);
        panel->ShowPannel(true, true);
        Runner().RunFrames(5);
        WarningPanel* warning = WarningPanel::Show(false, true);
        Runner().RunFrames(5);
        EXPECT_FALSE(Open(panel));
        // With disable_on_overlap_view set the panel is really closed and stays so after the
        // warning goes. Without it only the box is hidden, isVisible remains true and the box
        // comes back.
        EXPECT_EQ(panel->isVisible(), !disable);
        warning->HideMessage();
        Runner().RunFrames(8);
        EXPECT_EQ(Open(panel), !disable);
        EXPECT_EQ(panel->isVisible(), !disable);
        Engine::Object::Destroy(panel->gameObject()->Root());
        Runner().RunFrames(1);
    }
}

TEST_F(FrameworkPanelsTest, PauseOpensAndResumeClosesThePausePanelButNotWhileAFullScreenAdShows) {
    PausePanel* panel = MakePanel<PausePanel>();
    Runner().RunFrames(1);
    PauseManager::SetPause(true);
    Runner().RunFrames(3);
    EXPECT_TRUE(Open(panel));
    // The tap falls on the blocker, and closing the pause panel that way also resumes the game.
    Tap({10.0f, 10.0f});
    EXPECT_FALSE(PauseManager::IsPaused());
    Runner().RunFrames(3);
    EXPECT_FALSE(Open(panel));

    AdsInterop::SetIsFullscreenAdVisible(true);
    PauseManager::SetPause(true);
    Runner().RunFrames(3);
    EXPECT_FALSE(Open(panel));
    EXPECT_TRUE(PauseManager::IsPaused());
}

TEST_F(FrameworkPanelsTest, APausePanelMadeWhileTheGameIsPausedStaysOpen) {
    // Closing a pause panel resumes the game, and panels start closed, so one made during a pause
    // must not go through that closing or it would lift the pause.
    PauseManager::SetPause(true);
    PausePanel* panel = MakePanel<PausePanel>();
    Runner().RunFrames(3);
    EXPECT_TRUE(PauseManager::IsPaused());
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(Open(panel));
    EXPECT_FLOAT_EQ(panel->pannel->transform()->LocalScale().x, 1.0f);
}

TEST_F(FrameworkPanelsTest, ThePausePanelKeepsTheScreenAwakeWhileOpenUnlessItNeverSleepsAnyway) {
    Engine::Screen::SetSleepTimeout(Engine::SleepTimeout::SystemSetting);
    PausePanel* panel = MakePanel<PausePanel>();
    Runner().RunFrames(1);
    PauseManager::SetPause(true);
    EXPECT_EQ(Engine::Screen::GetSleepTimeout(), Engine::SleepTimeout::NeverSleep);
    PauseManager::SetPause(false);
    EXPECT_EQ(Engine::Screen::GetSleepTimeout(), Engine::SleepTimeout::SystemSetting);
    // The first panel has to go, or it would answer the next pause together with the second one.
    Engine::Object::Destroy(panel->gameObject());
    Runner().RunFrames(1);

    // With NeverSleep already set the panel leaves the timeout alone. The 30 set during the pause
    // shows it: restoring a remembered value on resume would have overwritten it with NeverSleep.
    Engine::Screen::SetSleepTimeout(Engine::SleepTimeout::NeverSleep);
    MakePanel<PausePanel>();
    Runner().RunFrames(1);
    PauseManager::SetPause(true);
    Engine::Screen::SetSleepTimeout(30);
    PauseManager::SetPause(false);
    EXPECT_EQ(Engine::Screen::GetSleepTimeout(), 30);
}

TEST_F(FrameworkPanelsTest, EscapeTogglesThePauseAndDisablingThePanelResumes) {
    PausePanel* panel = MakePanel<PausePanel>();
    Runner().RunFrames(1);
    Press(Engine::KeyCode::Escape);
    EXPECT_TRUE(PauseManager::IsPaused());
    Press(Engine::KeyCode::Escape);
    EXPECT_FALSE(PauseManager::IsPaused());
    PauseManager::SetPause(true);
    // No key or tap is involved here: the resume comes from the panel being disabled, without
    // waiting for a frame.
    panel->gameObject()->SetActive(false);
    EXPECT_FALSE(PauseManager::IsPaused());
}

TEST_F(FrameworkPanelsTest, EscapeOpensTheQuitQuestionClosesItAndWithinHalfASecondDoesNothingMore) {
    Engine::GameObject::Create("Menu")->AddComponent<QuitMenu>();
    Press(Engine::KeyCode::Escape);
    ASSERT_TRUE(WarningPanel::IsShown());
    WarningPanel* first = WarningPanel::Instance();
    EXPECT_EQ(first->warning_text->GetText(), "Do you want to quit ?");
    Press(Engine::KeyCode::Escape);
    EXPECT_TRUE(first->disposed);
    // Each Press lasts two frames, so this Escape comes two frames after the one that closed the
    // question and is ignored. With the two idle frames below, the next comes six frames after the
    // closing one and opens a new question.
    Press(Engine::KeyCode::Escape);
    EXPECT_FALSE(WarningPanel::IsShown());
    Runner().RunFrames(2);
    Press(Engine::KeyCode::Escape);
    ASSERT_TRUE(WarningPanel::IsShown());
    WarningPanel* second = WarningPanel::Instance();
    EXPECT_FALSE(second->disposed);
    second->accept_button->onClick().Raise();
    EXPECT_TRUE(Engine::Application::IsQuitRequested());
    EXPECT_FALSE(second->disposed);
}

TEST_F(FrameworkPanelsTest, AServiceMessageShownAgainStaysForTheWholeSecondDuration) {
    // The message is still up 25 frames after the first Show and gone 21 scaled frames after the
    // second, so the second call starts the whole duration afresh and the end of the first does
    // not hide it.
    ServiceMessage::Show("first", 2.0f);
    Runner().RunFrames(10);
    ServiceMessage::Show("second", 2.0f);
    Runner().RunFrames(15);
    EXPECT_TRUE(MessageShown());
    EXPECT_EQ(ServiceMessage::Instance()->message->GetText(), "second");
    // Frames at time scale 0 do not use up the duration: the message is still there 25 frames
    // after the second Show, but only 15 of them count, and 6 more end it.
    Engine::Time::SetTimeScale(0.0f);
    Runner().RunFrames(10);
    EXPECT_TRUE(MessageShown());
    Engine::Time::SetTimeScale(1.0f);
    Runner().RunFrames(6);
    EXPECT_FALSE(MessageShown());
    EXPECT_EQ(ServiceMessage::Instance()->gameObject()->SiblingIndex(),
              static_cast<int>(Tavro::ServiceContainer::canvas()->gameObject()->ChildCount()) - 1);
}

TEST_F(FrameworkPanelsTest, WithoutItsTemplateTheServiceMessageIsASilentPlaceholder) {
    // With the builder returning null, Show, SetMessage and SetPosition all give back the same
    // placeholder, so callers can chain on it without a null check.
    s_withMessage = false;
    ServiceMessage* placeholder = ServiceMessage::Show("text", 1.0f);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_TRUE(placeholder->is_empty_prefab);
    EXPECT_EQ(ServiceMessage::SetMessage("other"), placeholder);
    EXPECT_EQ(ServiceMessage::SetPosition(Engine::TextAnchor::LowerCenter), placeholder);
    ServiceMessage::Hide(0.0f);
    EXPECT_EQ(ServiceMessage::Show("again", 0.0f), placeholder);
}

TEST_F(FrameworkPanelsTest, ServiceMessagePositionsByAnchor) {
    struct Case {
        Engine::TextAnchor anchor;
        Engine::Vector2 point;
    };
    // Points are fractions of the parent with y upwards, so LowerCenter is (0.5, 0). The pivot and
    // both anchors share the point, which lines up the text's own edge or corner with the matching
    // one of the parent.
    const Case cases[] = {{Engine::TextAnchor::UpperLeft, {0, 1}},
                          {Engine::TextAnchor::MiddleCenter, {0.5f, 0.5f}},
                          {Engine::TextAnchor::LowerCenter, {0.5f, 0}},
                          {Engine::TextAnchor::LowerRight, {1, 0}}};
    for (const Case& c : cases) {
        Engine::RectTransform* rect = ServiceMessage::SetPosition(c.anchor)->message->rectTransform();
        EXPECT_EQ(rect->Pivot(), c.point);
        EXPECT_EQ(rect->AnchorMin(), c.point);
        EXPECT_EQ(rect->AnchorMax(), c.point);
    }
}

}  // namespace
