/*
 * Drives screen views through show, hide and forced state changes on a simulated clock and checks
 * their state, events, alpha, input flags and object activity. Two tables hold the expected
 * transitions; RunTable builds a new view for each row, brings it to the start state, applies the
 * operation and compares state and events twice, within the call and after the animation time has
 * passed. The remaining tests set up their cases by hand, such as delays, unscaled time,
 * interrupted fades or drag input. Frames last 0.1 s, so a frame count divided by ten gives the
 * simulated seconds.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "game/screenview/CanvasScreenView.h"
#include "game/screenview/MultiCanvasScreenView.h"
#include "game/screenview/ReactOnDragCanvasScreenView.h"
#include "game/screenview/ScreenView.h"
#include "game/screenview/ScreenViewEvents.h"
#include "support/EngineFixture.h"

using namespace Engine;
using Game::ToggleState;
using namespace Game::Scripts::ScreenViews;

namespace {

using Events = std::vector<std::string>;

// SetShown and SetHidden both go through SetState, which moves the view without raising events;
// the other four are the calls that can raise them.
enum class Op { Show, Hide, ShowImmediately, HideImmediately, SetShown, SetHidden };

const char* Name(ToggleState s) {
    switch (s) {
        case ToggleState::Hidden: return "Hidden";
        case ToggleState::Hiding: return "Hiding";
        case ToggleState::Shown: return "Shown";
        case ToggleState::Showing: return "Showing";
    }
    // Reached only when the value matches no enumerator. The switch has no default, so a compiler
    // with enum warnings can point out a missing case.
    return "?";
}

const char* Name(Op op) {
    switch (op) {
        case Op::Show: return "Show";
        case Op::Hide: return "Hide";
        case Op::ShowImmediately: return "ShowImmediately";
        case Op::HideImmediately: return "HideImmediately";
        case Op::SetShown: return "SetState(true)";
        case Op::SetHidden: return "SetState(false)";
    }
    return "?";
}

// A new enumerator needs a case here, or its rows would run without touching the view.
void Apply(ScreenView& view, Op op) {
    switch (op) {
        case Op::Show: view.Show(); break;
        case Op::Hide: view.Hide(); break;
        case Op::ShowImmediately: view.ShowImmediately(); break;
        case Op::HideImmediately: view.HideImmediately(); break;
        case Op::SetShown: view.SetState(true); break;
        case Op::SetHidden: view.SetState(false); break;
    }
}

// From, operation -> state and events within the call, then state and events once the animations ran.
struct Row {
    // Must be a state that Reach can produce for the view type. A plain view finishes within the
    // call, so its rows start only from Hidden or Shown.
    ToggleState from;
    Op op;
    ToggleState during;
    // Compared in full and in order, so an extra or repeated event fails the row just as a missing
    // one does.
    Events inCall;
    ToggleState after;
    Events later;
};

// A call in the direction already under way changes nothing: Show from Showing raises no second
// "showing", and the running animation still ends in "shown". The immediate calls raise only the
// events still due, so ShowImmediately gives "showing" and "shown" from Hiding but just "shown"
// from Showing. SetState raises none and also ends a running animation: after SetState(false) from
// Showing, neither "shown" nor "hidden" follows.
const std::vector<Row> kAnimatedRows = {
    {ToggleState::Hidden, Op::Show, ToggleState::Showing, {"showing"}, ToggleState::Shown, {"shown"}},
    {ToggleState::Hiding, Op::Show, ToggleState::Showing, {"showing"}, ToggleState::Shown, {"shown"}},
    {ToggleState::Shown, Op::Show, ToggleState::Shown, {}, ToggleState::Shown, {}},
    {ToggleState::Showing, Op::Show, ToggleState::Showing, {}, ToggleState::Shown, {"shown"}},
    {ToggleState::Shown, Op::Hide, ToggleState::Hiding, {"hiding"}, ToggleState::Hidden, {"hidden"}},
    {ToggleState::Showing, Op::Hide, ToggleState::Hiding, {"hiding"}, ToggleState::Hidden, {"hidden"}},
    {ToggleState::Hidden, Op::Hide, ToggleState::Hidden, {}, ToggleState::Hidden, {}},
    {ToggleState::Hiding, Op::Hide, ToggleState::Hiding, {}, ToggleState::Hidden, {"hidden"}},
    {ToggleState::Hidden, Op::ShowImmediately, ToggleState::Shown, {"showing", "shown"}, ToggleState::Shown, {}},
    {ToggleState::Hiding, Op::ShowImmediately, ToggleState::Shown, {"showing", "shown"}, ToggleState::Shown, {}},
    {ToggleState::Showing, Op::ShowImmediately, ToggleState::Shown, {"shown"}, ToggleState::Shown, {}},
    {ToggleState::Shown, Op::ShowImmediately, ToggleState::Shown, {}, ToggleState::Shown, {}},
    {ToggleState::Shown, Op::HideImmediately, ToggleState::Hidden, {"hiding", "hidden"}, ToggleState::Hidden, {}},
    {ToggleState::Showing, Op::HideImmediately, ToggleState::Hidden, {"hiding", "hidden"}, ToggleState::Hidden, {}},
    {ToggleState::Hiding, Op::HideImmediately, ToggleState::Hidden, {"hidden"}, ToggleState::Hidden, {}},
    {ToggleState::Hidden, Op::HideImmediately, ToggleState::Hidden, {}, ToggleState::Hidden, {}},
    {ToggleState::Showing, Op::SetShown, ToggleState::Shown, {}, ToggleState::Shown, {}},
    {ToggleState::Hiding, Op::SetShown, ToggleState::Shown, {}, ToggleState::Shown, {}},
    {ToggleState::Hidden, Op::SetShown, ToggleState::Shown, {}, ToggleState::Shown, {}},
    {ToggleState::Shown, Op::SetHidden, ToggleState::Hidden, {}, ToggleState::Hidden, {}},
    {ToggleState::Showing, Op::SetHidden, ToggleState::Hidden, {}, ToggleState::Hidden, {}},
};

// A plain view completes every step within the call and SetState keeps its state.
const std::vector<Row> kPlainRows = {
    {ToggleState::Hidden, Op::Show, ToggleState::Shown, {"showing", "shown"}, ToggleState::Shown, {}},
    {ToggleState::Shown, Op::Show, ToggleState::Shown, {}, ToggleState::Shown, {}},
    {ToggleState::Shown, Op::Hide, ToggleState::Hidden, {"hiding", "hidden"}, ToggleState::Hidden, {}},
    {ToggleState::Hidden, Op::Hide, ToggleState::Hidden, {}, ToggleState::Hidden, {}},
    {ToggleState::Hidden, Op::ShowImmediately, ToggleState::Shown, {"showing", "shown"}, ToggleState::Shown, {}},
    {ToggleState::Shown, Op::ShowImmediately, ToggleState::Shown, {}, ToggleState::Shown, {}},
    {ToggleState::Shown, Op::HideImmediately, ToggleState::Hidden, {"hiding", "hidden"}, ToggleState::Hidden, {}},
    {ToggleState::Hidden, Op::HideImmediately, ToggleState::Hidden, {}, ToggleState::Hidden, {}},
    {ToggleState::Hidden, Op::SetShown, ToggleState::Hidden, {}, ToggleState::Hidden, {}},
    {ToggleState::Shown, Op::SetHidden, ToggleState::Shown, {}, ToggleState::Shown, {}},
};

// The helpers share the events member: Record's handlers append to it, Reach empties it once the
// start state is reached, and RunTable empties it between its two comparisons. gtest builds a new
// fixture object for each test, so no events carry over.
class ScreenViewStatesTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The fixed step makes fade positions repeatable: two frames cover 0.2 s of the 0.5 s
        // animation set in MakeView.
        Runner().SetFrameTime(0.1f);
    }

    // T must be a component with an m_animationTime field.
    template <class T>
    T* MakeView(const std::string& name) {
        Application::BuildScope scope;
        auto* go = UI::CreateObject(name)->gameObject();
        auto* view = go->AddComponent<T>();
        // Half a second is five frames: two or three stop partway through a fade, and ten are well
        // past its end.
        view->m_animationTime = 0.5f;
        return view;
    }
    CanvasScreenView* MakeCanvasView() {
        auto* view = MakeView<CanvasScreenView>("Canvas screen");
        // The build scope of MakeView has closed by now, so the view gets its group afterwards. A
        // test that needs the group inside the scope builds the view itself, as
        // DisableOnAwakeStartsHidden does.
        view->m_canvasGroup = view->gameObject()->template AddComponent<CanvasGroup>();
        return view;
    }
    // Zero entries are allowed and give a view with nothing to fade.
    MultiCanvasScreenView* MakeMultiView(int entries) {
        auto* view = MakeView<MultiCanvasScreenView>("Multi screen");
        for (int i = 0; i < entries; ++i) {
            auto* child = UI::CreateObject("Entry " + std::to_string(i), view->transform());
            // The final true lets hiding deactivate the entry's object; a test that wants the
            // object kept active clears canToggleCanvas afterwards.
            view->m_entries.push_back({nullptr, child->gameObject()->AddComponent<CanvasGroup>(), {}, true});
        }
        return view;
    }

    // Call once per view and before the actions to be observed; a second call would log each event
    // twice.
    void Record(ScreenView& view) {
        view.showing.Add([this] { events.push_back("showing"); });
        view.shown.Add([this] { events.push_back("shown"); });
        view.hiding.Add([this] { events.push_back("hiding"); });
        view.hidden.Add([this] { events.push_back("hidden"); });
    }
    // Brings the view to a state, animated states halfway through their tween.
    void Reach(ScreenView& view, ToggleState state) {
        switch (state) {
            // Nothing is called because a new view is expected to start Hidden; the assertion
            // below confirms it.
            case ToggleState::Hidden: break;
            case ToggleState::Shown: view.ShowImmediately(); break;
            case ToggleState::Showing:
                view.Show();
                // Leaves 0.3 s of the 0.5 s animation to run, so the view is still Showing when
                // the operation is applied.
                Runner().RunFrames(2);
                break;
            case ToggleState::Hiding:
                // Hide does nothing on a hidden view, so the view has to be shown first for Hiding
                // to be reached.
                view.ShowImmediately();
                view.Hide();
                Runner().RunFrames(2);
                break;
        }
        // gtest's fatal assertions return from the enclosing function, which therefore has to
        // return void.
        ASSERT_EQ(view.state(), state);
        // Drops the events of the setup itself, such as "showing" and "shown" from
        // ShowImmediately, so that a row sees only those of its own operation.
        events.clear();
    }
    // The factory is called once per row and has to return a new, hidden view, since Reach makes
    // no call for Hidden.
    void RunTable(const std::vector<Row>& rows, const std::function<ScreenView*()>& make) {
        for (const auto& row : rows) {
            // Names the row in a failure message, for example "Hiding SetState(true)".
            SCOPED_TRACE(std::string(Name(row.from)) + " " + Name(row.op));
            auto* view = make();
            Record(*view);
            Reach(*view, row.from);
            Apply(*view, row.op);
            EXPECT_EQ(view->state(), row.during);
            EXPECT_EQ(events, row.inCall);
            events.clear();
            // One second is twice the animation time, so a running animation has ended, and one
            // that outlived an immediate call or SetState would show up as a late event.
            Runner().RunFrames(10);
            EXPECT_EQ(view->state(), row.after);
            EXPECT_EQ(events, row.later);
            events.clear();
            // Removes the view at once, so it is gone before the next row runs its frames.
            Object::DestroyImmediate(view->gameObject());
        }
        // Checked once after the loop, so a warning or error logged in any row fails the table.
        EXPECT_EQ(Log().Count(LogLevel::Warning) + Log().Count(LogLevel::Error), 0u);
    }

    Events events;
};

TEST_F(ScreenViewStatesTest, PlainViewFollowsTheTransitionTable) {
    RunTable(kPlainRows, [this] { return MakeView<ScreenView>("Plain screen"); });
}

TEST_F(ScreenViewStatesTest, CanvasViewFollowsTheTransitionTable) {
    RunTable(kAnimatedRows, [this] { return MakeCanvasView(); });
}

TEST_F(ScreenViewStatesTest, MultiCanvasViewFollowsTheTransitionTable) {
    // With two entries the expected lists still hold one event per step: the view reports for
    // itself, not once per entry.
    RunTable(kAnimatedRows, [this] { return MakeMultiView(2); });
}

TEST_F(ScreenViewStatesTest, ObjectIsActiveFromShowStartUntilHideCompletes) {
    auto* view = MakeCanvasView();
    auto* go = view->gameObject();
    // Starting inactive makes the first check meaningful: Show itself has to activate the object,
    // and has to do so before it raises showing.
    go->SetActive(false);
    bool activeAtShowing = false;
    // Both flags start with the opposite of the expected value, so a handler that never runs fails
    // the test.
    bool activeAtHidden = true;
    view->showing.Add([&] { activeAtShowing = go->ActiveSelf(); });
    view->hidden.Add([&] { activeAtHidden = go->ActiveSelf(); });
    view->Show();
    EXPECT_TRUE(activeAtShowing);
    Runner().RunFrames(10);
    view->Hide();
    Runner().RunFrames(2);
    EXPECT_TRUE(go->ActiveSelf());
    Runner().RunFrames(10);
    // The object is already inactive when hidden is raised, so handlers of that event can't count
    // on an active object.
    EXPECT_FALSE(activeAtHidden);
    EXPECT_FALSE(go->ActiveSelf());
}

TEST_F(ScreenViewStatesTest, CanvasViewTakesInputOnlyOnceShownAndStopsWhenHideBegins) {
    auto* view = MakeCanvasView();
    auto* group = view->m_canvasGroup.Get();
    view->SetState(false);
    EXPECT_FALSE(group->Interactable());
    view->Show();
    Runner().RunFrames(3);
    // At 0.3 s of 0.5 s the fade is partway. Only the open range is checked, which leaves the
    // shape of the curve free.
    EXPECT_GT(group->Alpha(), 0.0f);
    EXPECT_LT(group->Alpha(), 1.0f);
    EXPECT_FALSE(group->Interactable());
    EXPECT_FALSE(group->BlocksRaycasts());
    Runner().RunFrames(10);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    EXPECT_TRUE(group->Interactable());
    EXPECT_TRUE(group->BlocksRaycasts());
    view->Hide();
    EXPECT_FALSE(group->Interactable());
    EXPECT_FALSE(group->BlocksRaycasts());
    // Input stops within the Hide call, while alpha waits for the first frame and is still 1.
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
}

TEST_F(ScreenViewStatesTest, ShowInterruptingAHideFadesUpFromWhereTheHideStopped) {
    auto* view = MakeCanvasView();
    auto* group = view->m_canvasGroup.Get();
    view->ShowImmediately();
    view->Hide();
    Runner().RunFrames(3);
    float stopped = group->Alpha();
    ASSERT_LT(stopped, 1.0f);
    ASSERT_GT(stopped, 0.0f);
    view->Show();
    Runner().RunFrames(1);
    // With a linear fade the hide stops near 0.4 after 0.3 s. A show that began again from 0 would
    // be near 0.2 after one frame and fail here.
    EXPECT_GE(group->Alpha(), stopped);
    Runner().RunFrames(10);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    EXPECT_EQ(view->state(), ToggleState::Shown);
}

TEST_F(ScreenViewStatesTest, ZeroTimeCanvasShowCompletesAfterShowReturns) {
    auto* view = MakeCanvasView();
    view->m_animationTime = 0.0f;
    Record(*view);
    view->Show();
    // Even with no time to animate, completion waits for the next frame, so a caller can still add
    // a shown handler after Show returns.
    EXPECT_EQ(view->state(), ToggleState::Showing);
    EXPECT_EQ(events, Events{"showing"});
    Runner().RunFrames(1);
    EXPECT_EQ(view->state(), ToggleState::Shown);
    // The extra parentheses keep the preprocessor from splitting the braced list at its comma into
    // further macro arguments.
    EXPECT_EQ(events, (Events{"showing", "shown"}));
}

TEST_F(ScreenViewStatesTest, CanvasDelaysHoldTheFadeBack) {
    auto* view = MakeCanvasView();
    view->m_delayOnShow = 1.0f;
    auto* group = view->m_canvasGroup.Get();
    view->SetState(false);
    view->Show();
    Runner().RunFrames(8);
    // At 0.8 s the 1 s delay is still running. The next ten frames reach 1.8 s, past the 1.5 s
    // that delay and fade take together.
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    Runner().RunFrames(10);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    EXPECT_EQ(view->state(), ToggleState::Shown);
}

TEST_F(ScreenViewStatesTest, CanvasViewRunsOnUnscaledTimeAndMultiCanvasOnScaledTime) {
    auto* canvas = MakeCanvasView();
    auto* multi = MakeMultiView(1);
    // Scaled time stands still at 0, so one second of frames finishes only the view that uses
    // unscaled time.
    Time::SetTimeScale(0.0f);
    canvas->Show();
    multi->Show();
    Runner().RunFrames(10);
    EXPECT_EQ(canvas->state(), ToggleState::Shown);
    EXPECT_EQ(multi->state(), ToggleState::Showing);
    // Scaled time moves again, and the multi-canvas view completes the show it began earlier
    // without a second call.
    Time::SetTimeScale(1.0f);
    Runner().RunFrames(10);
    EXPECT_EQ(multi->state(), ToggleState::Shown);
}

TEST_F(ScreenViewStatesTest, SetStateShownIsVisibleAndInteractiveWithoutEvents) {
    auto* view = MakeCanvasView();
    view->m_canvas = view->gameObject()->AddComponent<Canvas>();
    auto* group = view->m_canvasGroup.Get();
    // Puts the view in the hidden state before Record, so the checks below see the effect of
    // SetState(true) alone.
    view->SetState(false);
    Record(*view);
    view->SetState(true);
    EXPECT_EQ(view->state(), ToggleState::Shown);
    EXPECT_TRUE(view->gameObject()->ActiveSelf());
    EXPECT_TRUE(view->m_canvas->Enabled());
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    EXPECT_TRUE(group->Interactable());
    EXPECT_TRUE(group->BlocksRaycasts());
    EXPECT_TRUE(events.empty());
}

TEST_F(ScreenViewStatesTest, DisableOnAwakeStartsHidden) {
    CanvasScreenView* view = nullptr;
    {
        Application::BuildScope scope;
        auto* go = UI::CreateObject("Hidden at start")->gameObject();
        view = go->AddComponent<CanvasScreenView>();
        view->m_canvasGroup = go->AddComponent<CanvasGroup>();
        // Set after AddComponent but before the scope closes, and it still has to take effect. The
        // checks after the block run no frame, so the view must be hidden by then.
        view->m_disableOnAwake = true;
    }
    EXPECT_FALSE(view->gameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(view->m_canvasGroup->Alpha(), 0.0f);
    EXPECT_EQ(view->state(), ToggleState::Hidden);
}

TEST_F(ScreenViewStatesTest, EventsComponentForwardsUntilItsObjectIsDeactivated) {
    auto* view = MakeCanvasView();
    auto* forwarder = view->gameObject()->AddComponent<ScreenViewEvents>();
    // The forwarder was never given a view; it finds the one on its own object.
    EXPECT_EQ(forwarder->View(), view);
    Events forwarded;
    forwarder->m_showing.Add([&] { forwarded.push_back("showing"); });
    forwarder->m_shown.Add([&] { forwarded.push_back("shown"); });
    forwarder->m_hiding.Add([&] { forwarded.push_back("hiding"); });
    forwarder->m_hidden.Add([&] { forwarded.push_back("hidden"); });
    Record(*view);
    view->Show();
    Runner().RunFrames(10);
    view->Hide();
    Runner().RunFrames(10);
    EXPECT_EQ(events, (Events{"showing", "shown", "hiding", "hidden"}));
    // "hidden" reaches the view's own listeners but not the forwarded ones, because the object is
    // deactivated before the view raises it.
    EXPECT_EQ(forwarded, (Events{"showing", "shown", "hiding"}));
}

TEST_F(ScreenViewStatesTest, MultiCanvasViewWithoutEntriesStaysMidway) {
    auto* view = MakeMultiView(0);
    view->Show();
    Runner().RunFrames(20);
    // Two seconds are four times the animation time, yet the state stays Showing: with no entry to
    // fade, nothing brings the show to its end. Hide still starts from there and stays midway in
    // the same way.
    EXPECT_EQ(view->state(), ToggleState::Showing);
    view->Hide();
    Runner().RunFrames(20);
    EXPECT_EQ(view->state(), ToggleState::Hiding);
}

TEST_F(ScreenViewStatesTest, MultiCanvasEntriesSwitchOnlyWhenAllowed) {
    auto* view = MakeMultiView(2);
    // Such an entry is hidden by alpha alone: its object stays active at alpha 0, while the first
    // entry's object is switched off and on.
    view->m_entries[1].canToggleCanvas = false;
    auto* first = view->m_entries[0].canvasGroup->gameObject();
    auto* second = view->m_entries[1].canvasGroup->gameObject();
    view->ShowImmediately();
    view->HideImmediately();
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_TRUE(second->ActiveSelf());
    EXPECT_FLOAT_EQ(view->m_entries[1].canvasGroup->Alpha(), 0.0f);
    view->ShowImmediately();
    EXPECT_TRUE(first->ActiveSelf());
}

// The using-declarations make the two fades public, so the test can call them apart from Show and
// Hide.
class FadingView : public MultiCanvasScreenView {
public:
    using MultiCanvasScreenView::FadeIn;
    using MultiCanvasScreenView::FadeOut;
};

TEST_F(ScreenViewStatesTest, FadeInAtFullAlphaTakesNoTimeAndFadesKeepTheState) {
    auto* view = MakeView<FadingView>("Fading screen");
    auto* child = UI::CreateObject("Entry", view->transform());
    view->m_entries.push_back({nullptr, child->gameObject()->AddComponent<CanvasGroup>(), {}, true});
    view->m_animationTime = 2.0f;
    auto* group = view->m_entries[0].canvasGroup.Get();
    view->ShowImmediately();
    view->FadeIn();
    Runner().RunFrames(1);
    // The fade time shrinks with the alpha left to cover. From 1 to 1 that is nothing, so the
    // tween is over after one frame despite the 2 s animation time.
    EXPECT_FALSE(view->m_entries[0].animationTween.IsActive());
    view->FadeOut();  // the whole animation time from alpha 1
    Runner().RunFrames(10);
    // One second of two leaves alpha at 0.5. A frame moves it by 0.05, so the tolerance allows for
    // a frame of offset.
    EXPECT_NEAR(group->Alpha(), 0.5f, 0.1f);
    EXPECT_FALSE(group->Interactable());
    Runner().RunFrames(11);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    // A bare fade changes neither the state nor the object's activity, unlike Hide, even at alpha
    // 0.
    EXPECT_EQ(view->state(), ToggleState::Shown);
    EXPECT_TRUE(child->gameObject()->ActiveSelf());
    view->FadeIn();
    Runner().RunFrames(21);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    EXPECT_TRUE(group->Interactable());
}

TEST_F(ScreenViewStatesTest, DragFadesOutAndBackAfterTheLastAcceptedInput) {
    auto* view = MakeView<ReactOnDragCanvasScreenView>("Drag screen");
    auto* child = UI::CreateObject("Entry", view->transform());
    view->m_entries.push_back({nullptr, child->gameObject()->AddComponent<CanvasGroup>(), {}, true});
    view->m_animationTime = 1.0f;
    view->m_showAfterFadeDelay = 2.0f;
    auto* group = view->m_entries[0].canvasGroup.Get();
    view->ShowImmediately();

    view->HandleInput({});  // t = 0: fades out over 1 s, back at t = 2
    Runner().RunFrames(5);
    view->HandleInput({});  // during the fade-out: ignored
    Runner().RunFrames(10);  // t = 1.5
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    view->HandleInput({});  // after the fade-out: the delay restarts, back at t = 3.5
    Runner().RunFrames(10);  // t = 2.5
    // Without the restart the view would have begun to return at t = 2 and be about half visible
    // by now.
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    Runner().RunFrames(22);  // t = 4.7
    // The return begins at 3.5 and takes 1 s, so it is complete at 4.5, two frames before this
    // check.
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    EXPECT_TRUE(group->Interactable());
    EXPECT_EQ(view->state(), ToggleState::Shown);
}

TEST_F(ScreenViewStatesTest, DragInputDuringTheFadeOutDoesNotRestartTheDelay) {
    auto* view = MakeView<ReactOnDragCanvasScreenView>("Drag screen");
    auto* child = UI::CreateObject("Entry", view->transform());
    view->m_entries.push_back({nullptr, child->gameObject()->AddComponent<CanvasGroup>(), {}, true});
    view->m_animationTime = 1.0f;
    view->m_showAfterFadeDelay = 2.0f;
    auto* group = view->m_entries[0].canvasGroup.Get();
    view->ShowImmediately();
    view->HandleInput({});  // back at t = 2
    Runner().RunFrames(8);
    view->HandleInput({});  // ignored: a restart would bring it back at t = 2.8
    Runner().RunFrames(17);  // t = 2.5
    // Returning from t = 2 gives an alpha of about 0.5 here, while a delay restarted at 0.8 would
    // leave it at 0. The bound of 0.2 separates the two with room for frame offsets.
    EXPECT_GT(group->Alpha(), 0.2f);
}

}  // namespace
