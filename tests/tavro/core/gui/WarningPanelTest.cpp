/*
 * Drives warning panels frame by frame through showing, covering, timed closing and clicks, and
 * checks their texts, toggle, picture and buttons. The state behind them is static: the current
 * panel, the stack of ordered views in which a newer panel covers an older one, and the flag for a
 * fullscreen ad, which hides an ordered panel but not one shown above. HideMessage without a delay
 * marks a panel built from the template as disposed at once and stops it being current, while its
 * object lives on until the closing has run. A test may therefore still read a closed panel for a
 * few frames, but not later.
 */
#include "tavro/core/gui/WarningPanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Browser.h"
#include "engine/core/Platform.h"
#include "engine/io/Prefs.h"
#include "tavro/core/ConstSettings.h"
#include "tavro/core/TavroSettings.h"
#include "tavro/core/ads/AdsInterop.h"
#include "tavro/core/gui/PanelsFixture.h"
#include "tavro/core/screen/EndlessRotation.h"
#include "tavro/core/services/ServiceContainer.h"

namespace {

using Tavro::OrderedViewsManager;
using Tavro::WarningPanel;
using Tavro::ADS::Core::AdsInterop;
using Language = Languages::Language;

class WarningPanelTest : public TavroTests::PanelsTest {
protected:
    static int SiblingIndex(WarningPanel* panel) { return panel->gameObject()->SiblingIndex(); }
    // The count is cast to int before 1 is taken off, so a canvas with no children gives -1 and
    // not a huge unsigned number.
    static int LastSibling() {
        return static_cast<int>(Tavro::ServiceContainer::canvas()->gameObject()->ChildCount()) - 1;
    }
    // Offers the given languages and then stores the chosen one in the preferences. The default
    // list holds English and Russian alone, so a test that picks another language has to offer it
    // as well, as the update test does for German.
    static void Pick(Language language, std::vector<Language> offered = {Language::English, Language::Russian}) {
        auto settings = std::make_unique<Tavro::TavroSettingsData>();
        settings->available_languages = std::move(offered);
        Tavro::TavroSettings::ReplaceForTests(std::move(settings));
        Engine::Prefs::SetInt("CurrentLanguage", static_cast<int32_t>(language));
    }
};

// The half second is bracketed in frames: four frames after HideMessage the closed object still
// exists and the older panel is inactive, and after six the object is gone and the older panel is
// active and current again.
TEST_F(WarningPanelTest, TheOlderOrderedPanelComesBackHalfASecondAfterTheNewerCloses) {
    WarningPanel* older = WarningPanel::Show(false, true);
    WarningPanel* newer = WarningPanel::Show(false, true);
    Runner().RunFrames(1);
    EXPECT_NE(older, newer);
    EXPECT_EQ(WarningPanel::Instance(), newer);
    EXPECT_FALSE(Active(older));
    EXPECT_TRUE(Active(newer));
    ASSERT_NE(OrderedViewsManager::topNode(), nullptr);
    EXPECT_TRUE(OrderedViewsManager::topNode()->Equals(newer));
    EXPECT_EQ(AnimatorState(newer), "Shown");

    // The raw pointer must not be followed once the object is destroyed, so the end of its life is
    // watched through a Ref, which then tests false. The raw pointer is last read after the first
    // closing frame, while the object still exists.
    Engine::Ref<WarningPanel> closed(newer);
    newer->HideMessage();
    // No frame has run yet: the panel stops counting as shown inside HideMessage itself, although
    // its animator reaches Hidden only in the frame after.
    EXPECT_FALSE(WarningPanel::IsShown());
    Runner().RunFrames(1);
    EXPECT_EQ(AnimatorState(newer), "Hidden");
    Runner().RunFrames(3);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(Active(older));
    Runner().RunFrames(2);
    EXPECT_FALSE(closed);
    EXPECT_TRUE(Active(older));
    EXPECT_EQ(WarningPanel::Instance(), older);
    Runner().RunFrames(1);
    EXPECT_EQ(AnimatorState(older), "Shown");
}

// The first argument puts a panel above the others. Such a panel becomes the last child of the
// canvas, and it never enters the stack even though its second argument asks for ordering.
TEST_F(WarningPanelTest, AbovePanelsDrawLastAndStayOutOfTheOrderedViews) {
    WarningPanel* below = WarningPanel::Show(false, true);
    WarningPanel* above = WarningPanel::Show(true, true);
    EXPECT_EQ(SiblingIndex(below), 0);
    EXPECT_EQ(SiblingIndex(above), LastSibling());
    ASSERT_NE(OrderedViewsManager::topNode(), nullptr);
    EXPECT_TRUE(OrderedViewsManager::topNode()->Equals(below));
    // With nothing under the top node, the stack holds the lower panel alone, which shows that the
    // upper one was not pushed beneath it either.
    EXPECT_EQ(OrderedViewsManager::topNode()->down(), nullptr);

    AdsInterop::SetIsFullscreenAdVisible(true);
    EXPECT_FALSE(Active(below));
    EXPECT_TRUE(Active(above));
    AdsInterop::SetIsFullscreenAdVisible(false);
    EXPECT_TRUE(Active(below));
}

TEST_F(WarningPanelTest, TimedCloseComesAtTheFirstFrameBelowZeroAndNeverFromMinusTen) {
    WarningPanel* now = WarningPanel::Show(false, false)->HideMessage(0.0f);
    // Both panels are shown with false as second argument, so this newer one does not cover the
    // first, whose countdown would otherwise stand still.
    WarningPanel* never = WarningPanel::Show(false, false)->HideMessage(-10.0f);
    Runner().RunFrames(1);
    EXPECT_FALSE(now->disposed);
    Runner().RunFrames(1);
    EXPECT_TRUE(now->disposed);
    // After this many frames only the untimed panel is read, because the object of the closed one
    // may be gone by now.
    Runner().RunFrames(100);
    EXPECT_FALSE(never->disposed);
}

// Ten frames under the cover use up none of the 0.3 seconds. The countdown goes on only when the
// panel is active again, so it is still open six frames after the cover closes and disposed after
// five more.
TEST_F(WarningPanelTest, ACoveredPanelDoesNotCountDown) {
    WarningPanel* timed = WarningPanel::Show(false, true)->HideMessage(0.3f);
    WarningPanel* cover = WarningPanel::Show(false, true);
    Runner().RunFrames(10);
    EXPECT_FALSE(timed->disposed);
    cover->HideMessage();
    Runner().RunFrames(6);
    // Without this check the next one could pass merely because the panel was still covered.
    ASSERT_TRUE(Active(timed));
    EXPECT_FALSE(timed->disposed);
    Runner().RunFrames(5);
    EXPECT_TRUE(timed->disposed);
}

// While the endless progress runs, an EndlessRotation component turns the indicator and the
// picture blinks through its alpha. SetProgress has to end both, or the indicator would keep
// moving away from the 0.3 it was given.
TEST_F(WarningPanelTest, SetProgressEndsTheEndlessIndicatorAndTheBlinking) {
    WarningPanel* panel = WarningPanel::ShowNoConnection(false, false)->SetEndlessProgress(true);
    ASSERT_NE(panel->process_indicator->GetComponent<Tavro::EndlessRotation>(), nullptr);
    Runner().RunFrames(3);
    EXPECT_LT(panel->image->GetColor().a, 1.0f);
    EXPECT_TRUE(panel->endless_process_enabled);

    panel->SetProgress(0.3f);
    EXPECT_EQ(panel->process_indicator->GetComponent<Tavro::EndlessRotation>(), nullptr);
    EXPECT_FALSE(panel->endless_process_enabled);
    // The blink stops at whatever alpha it had reached, so the value is sampled here and compared
    // after five frames instead of being expected to return to 1.
    const float alpha = panel->image->GetColor().a;
    Runner().RunFrames(5);
    EXPECT_FLOAT_EQ(panel->process_indicator->FillAmount(), 0.3f);
    EXPECT_FLOAT_EQ(panel->image->GetColor().a, alpha);
    EXPECT_TRUE(Active(panel->process_indicator.Get()));
}

// Hiding a panel interrupts its animations, and showing it again must restart only those that were
// running. The first half covers a blinking, turning panel; the second covers one whose progress
// was already fixed.
TEST_F(WarningPanelTest, ACoveredPanelShownAgainResumesTheAnimationsThatRan) {
    WarningPanel* panel = WarningPanel::ShowNoConnection(false, true)->SetEndlessProgress(true);
    Runner().RunFrames(3);
    AdsInterop::SetIsFullscreenAdVisible(true);
    Runner().RunFrames(2);
    AdsInterop::SetIsFullscreenAdVisible(false);
    Runner().RunFrames(2);
    // Alpha and fill are sampled after the panel is back and compared three frames later, so the
    // check is that they move again, not that they hold particular values.
    const float alpha = panel->image->GetColor().a;
    const float fill = panel->process_indicator->FillAmount();
    Runner().RunFrames(3);
    EXPECT_NE(panel->image->GetColor().a, alpha);
    EXPECT_NE(panel->process_indicator->FillAmount(), fill);

    // Stopped before the cover, the blink stays stopped.
    panel->SetProgress(0.3f);
    const float stopped = panel->image->GetColor().a;
    AdsInterop::SetIsFullscreenAdVisible(true);
    AdsInterop::SetIsFullscreenAdVisible(false);
    Runner().RunFrames(3);
    EXPECT_FLOAT_EQ(panel->image->GetColor().a, stopped);
    EXPECT_FLOAT_EQ(panel->process_indicator->FillAmount(), 0.3f);
}

// SetToggle replaces the listeners, sets the starting value silently and reports later changes. In
// the first case the toggle is expected to be hidden, and the loop goes on without reading its
// text or value.
TEST_F(WarningPanelTest, SetToggleShowsTheStateWithoutTellingTheListenerOrHidesTheToggle) {
    struct Case {
        const char* label;
        bool def_value;
        bool shown;
    };
    for (const Case& c : {Case{"", true, false}, Case{"Wi-Fi only", true, true}, Case{"Wi-Fi only", false, true}}) {
        SCOPED_TRACE(c.label);
        std::vector<bool> heard;
        WarningPanel* panel = WarningPanel::Show(false, false);
        // This listener is added before SetToggle and must be dropped by it. If it stayed, the
        // SetIsOn call at the end of the loop would raise it and fail the test.
        panel->toggle->onValueChanged() += [](bool) { FAIL() << "an earlier listener stays"; };
        // The callback holds a reference to a vector that lives for one pass of the loop, so the
        // toggle must not be changed after that pass.
        panel->SetToggle(c.label, [&](bool on) { heard.push_back(on); }, c.def_value);
        EXPECT_EQ(Active(panel->toggle.Get()), c.shown);
        if (!c.shown) continue;
        EXPECT_EQ(panel->toggle_text->GetText(), c.label);
        // Starts as the opposite of the expected value, so that a call which returns true without
        // writing the result is caught.
        bool value = !c.def_value;
        EXPECT_TRUE(panel->TryGetToggleValue(value));
        EXPECT_EQ(value, c.def_value);
        EXPECT_TRUE(heard.empty());
        panel->toggle->SetIsOn(!c.def_value);
        EXPECT_EQ(heard, std::vector<bool>{!c.def_value});
    }
}

// While a panel is current, ShowWarningTryLater hands back that panel and leaves its text alone.
// Right after HideMessage none is current, so a new panel is made although the old object still
// exists; that also keeps the two addresses distinct.
TEST_F(WarningPanelTest, TryLaterWhileAPanelIsCurrentReturnsItUnchanged) {
    WarningPanel* current = WarningPanel::Show("Busy", false, true);
    EXPECT_EQ(WarningPanel::ShowWarningTryLater(false, true), current);
    EXPECT_EQ(current->warning_text->GetText(), "Busy");
    current->HideMessage();
    WarningPanel* fresh = WarningPanel::ShowWarningTryLater(false, true);
    EXPECT_NE(fresh, current);
    EXPECT_EQ(fresh->warning_text->GetText(), "Oh, something broken. Please try again later.");
}

TEST_F(WarningPanelTest, ClickingThePleaseWaitBackgroundClosesIt) {
    WarningPanel* panel = WarningPanel::ShowPleaseWait(false, true);
    EXPECT_EQ(panel->warning_text->GetText(), "Please wait");
    EXPECT_TRUE(panel->endless_process_enabled);
    Runner().RunFrames(1);
    Tap({20.0f, 20.0f});
    // Read with no frame after the tap: the click closes the panel within its own handling.
    EXPECT_TRUE(panel->disposed);
}

// A tap on the picture raises the accept listeners without the accept button being touched.
// Because OnAccept was given false as second argument, the panel stays open afterwards.
TEST_F(WarningPanelTest, ClickingTheNoConnectionPictureRunsTheAcceptListeners) {
    int accepted = 0;
    WarningPanel* panel = WarningPanel::ShowNoConnection(false, true)->OnAccept([&] { ++accepted; }, false);
    ASSERT_TRUE(Active(panel->image.Get()));
    EXPECT_EQ(panel->image->GetSprite(), Engine::Resources::LoadSprite("Nointernet"));
    TapOn(panel->image.Get());
    EXPECT_EQ(accepted, 1);
    EXPECT_FALSE(panel->disposed);
}

// The update texts exist in two versions, so German gets the English one, unlike the please-wait
// text, which has its own German wording.
TEST_F(WarningPanelTest, UpdateTextsAreRussianOnlyForRussian) {
    struct Case {
        Language language;
        const char* title;
        const char* message;
    };
    const Case cases[] = {
        {Language::Russian, "Вышло важное обновление!", "Пожалуйста, обновите игру!"},
        {Language::German, "Update is available!", "Please update!"},
        {Language::English, "Update is available!", "Please update!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.language));
        Pick(c.language, {Language::English, Language::Russian, Language::German});
        // Stops the test if the picked language did not take effect, since the text checks below
        // would then compare against the wrong language.
        ASSERT_EQ(Tavro::LocalizationManager::GetLanguage(), c.language);
        WarningPanel* panel = WarningPanel::ShowUpdateApplication();
        EXPECT_EQ(panel->tigle_text->GetText(), c.title);
        EXPECT_EQ(panel->warning_text->GetText(), c.message);
        EXPECT_EQ(SiblingIndex(panel), LastSibling());
        panel->accept_button->onClick().Raise();
        EXPECT_TRUE(panel->disposed);
    }
}

// On Android accepting opens the market address and keeps the panel, whereas in the test before
// this one the same click closes it. The list of opened addresses is static, so it is cleared
// before and after.
TEST_F(WarningPanelTest, OnAndroidTheUpdateAcceptOpensTheStorePageAndLeavesThePanelOpen) {
    Engine::Browser::ResetForTests();
    Engine::Platform::SetCurrent(Engine::RuntimePlatform::Android);
    WarningPanel* panel = WarningPanel::ShowUpdateApplication();
    panel->accept_button->onClick().Raise();
    EXPECT_FALSE(panel->disposed);
    EXPECT_EQ(Engine::Browser::Opened(), std::vector<std::string>{Tavro::ConstSettings::GetApplicationMarketURL()});
    Engine::Browser::ResetForTests();
}

// Asks for the texts directly, without showing a panel. Japanese has no wording of its own and
// falls back to the English one.
TEST_F(WarningPanelTest, PleaseWaitTextsByLanguage) {
    struct Case {
        Language language;
        const char* text;
    };
    const Case cases[] = {
        {Language::Arabic, "ارجوك انتظر"},        {Language::Chinese, "请耐心等待"},
        {Language::French, "S'il vous plaît, attendez"}, {Language::German, "Warten Sie mal"},
        {Language::Italian, "Attendere prego"},    {Language::Polish, "Proszę czekać"},
        {Language::Portuguese, "Por favor aguarde"}, {Language::Russian, "Пожалуйста, подождите"},
        {Language::Spanish, "Por favor espera"},   {Language::English, "Please wait"},
        {Language::Japanese, "Please wait"},
    };
    for (const Case& c : cases) EXPECT_EQ(WarningPanel::PleaseWaitText(c.language), c.text);
}

TEST_F(WarningPanelTest, CancelClosesOnceHowEverOftenItIsAsked) {
    int cancelled = 0;
    WarningPanel* panel = WarningPanel::Show(false, false);
    panel->OnCancel([&] { ++cancelled; })->OnCancel([&] { ++cancelled; });
    // Two handlers make three listeners because the closing action is a listener too, added once;
    // if each OnCancel call added its own there would be four.
    EXPECT_EQ(panel->cancel_button->onClick().Count(), 3u);
    panel->OnAccept({}, true)->OnAccept({}, true);
    EXPECT_EQ(panel->accept_button->onClick().Count(), 2u);
    panel->cancel_button->onClick().Raise();
    EXPECT_EQ(cancelled, 2);
    EXPECT_TRUE(panel->disposed);
}

// With no template, Show still returns a usable object, so callers can chain setters without a
// null check. The setters return the placeholder itself, a delay given to HideMessage leaves it in
// place, and reading the toggle reports failure.
TEST_F(WarningPanelTest, WithoutTheTemplateThePlaceholderIgnoresSettersAndClosingRemovesIt) {
    s_withTemplates = false;
    WarningPanel* placeholder = WarningPanel::Show("Hello", false, true);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_TRUE(placeholder->is_empty_prefab);
    EXPECT_TRUE(Tavro::ServiceContainer::IsContainer(placeholder->gameObject()));
    EXPECT_EQ(placeholder->SetTitle("t")->SetToggle("x")->HideMessage(0.0f), placeholder);
    bool value = true;
    EXPECT_FALSE(placeholder->TryGetToggleValue(value));
    EXPECT_TRUE(WarningPanel::IsShown());
    Engine::Ref<WarningPanel> ref(placeholder);
    placeholder->HideMessage();
    // No frame is run here: closing a placeholder destroys it at once, unlike a panel from the
    // template, which first plays its closing.
    EXPECT_FALSE(ref);
    EXPECT_FALSE(WarningPanel::IsShown());
    Runner().RunFrames(2);
    EXPECT_EQ(WarningPanel::ShowNoConnection(false, true)->image.Get(), nullptr);
}

// Between HideMessage and the destruction of the object, an ad coming and going must neither
// deactivate the panel nor make it current again. Otherwise ShowWarningTryLater would return a
// panel that is about to vanish.
TEST_F(WarningPanelTest, AClosingPanelIgnoresVisibilityAndNeverBecomesCurrentAgain) {
    WarningPanel* panel = WarningPanel::Show(false, true);
    panel->HideMessage();
    AdsInterop::SetIsFullscreenAdVisible(true);
    AdsInterop::SetIsFullscreenAdVisible(false);
    EXPECT_FALSE(WarningPanel::IsShown());
    EXPECT_TRUE(Active(panel));
    WarningPanel* later = WarningPanel::ShowWarningTryLater(false, true);
    EXPECT_NE(later, panel);
}

}  // namespace
