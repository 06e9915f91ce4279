/*
 * Checks how ScreenViewManager moves between screens by way of a stack of views, in an animated
 * and an immediate form. The fixture creates a manager and three hidden views, with the first as
 * default, and records each ViewChanged report as a pair of previous and new view. Tests send
 * transitions, then compare the current view, the views' states and the recorded pairs. Further
 * tests cover the logged errors and the fallback to the default view, the camera holder that
 * follows the top view's target, the ad banner state tied to a screen, and a screen that copies
 * another's target transform.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "game/screenview/CopyTransformCanvasScreenView.h"
#include "game/screenview/ScreenView.h"
#include "game/screenview/ScreenViewBannerState.h"
#include "game/screenview/ScreenViewManager.h"
#include "support/EngineFixture.h"
#include "tavro/ads/AdsManager.h"

using namespace Engine;
using Game::ToggleState;
using namespace Game::Scripts::ScreenViews;

namespace {

using Change = std::pair<ScreenView*, ScreenView*>;

class ScreenViewManagerTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // ViewChanged and the ads state are static and would carry over from one test to the next,
        // so both are reset here and again in TearDown.
        ScreenViewManager::ViewChanged().Clear();
        Tavro::AdsManager::ResetForTests();
        Runner().SetFrameTime(0.02f);
        {
            Application::BuildScope scope;
            manager = GameObject::Create("Screens")->AddComponent<ScreenViewManager>();
        }
        a = MakeView("A");
        b = MakeView("B");
        c = MakeView("C");
        manager->m_defaultView = a;
        // Added after the setup, so changes holds what the test itself causes.
        ScreenViewManager::ViewChanged().Add([this](ScreenView* from, ScreenView* to) { changes.emplace_back(from, to); });
    }
    void TearDown() override {
        // Must happen before the fixture is gone, because the listener captures it.
        ScreenViewManager::ViewChanged().Clear();
        Tavro::AdsManager::ResetForTests();
        EngineTest::TearDown();
    }
    ScreenView* MakeView(const std::string& name) {
        Application::BuildScope scope;
        auto* go = GameObject::Create(name);
        // Switched off before the view component is added, so that each view starts out hidden.
        go->SetActive(false);
        return go->AddComponent<ScreenView>();
    }
    // Creates a separate object as the view's target. The camera holder tests use it as the place
    // to move to, and the copy test also as the transform being written.
    Transform* MakeTarget(ScreenView* view, Vector3 position, Quaternion rotation = Quaternion::Identity()) {
        auto* t = GameObject::Create(view->gameObject()->Name() + " target")->transform();
        t->SetPosition(position);
        t->SetRotation(rotation);
        view->SetTarget(t);
        return t;
    }

    ScreenViewManager* manager = nullptr;
    ScreenView* a = nullptr;
    ScreenView* b = nullptr;
    ScreenView* c = nullptr;
    std::vector<Change> changes;
};

TEST_F(ScreenViewManagerTest, FirstTransitionShowsTheViewAndReportsNoPrevious) {
    EXPECT_EQ(manager->currentView(), nullptr);
    manager->TransitionTo(b);
    EXPECT_EQ(manager->currentView(), b);
    // The state is already Shown when the call returns; no frame has run in between.
    EXPECT_EQ(b->state(), ToggleState::Shown);
    EXPECT_EQ(changes, (std::vector<Change>{{nullptr, b}}));
}

// Going to a view that is already lower in the stack pushes it again instead of unwinding. The
// stack becomes a, b, a, so it takes two steps back to reach the first entry.
TEST_F(ScreenViewManagerTest, ABAStackStepsBackToTheDefaultAndNoFurther) {
    manager->ShowDefaultView();
    manager->TransitionTo(b);
    manager->TransitionTo(a);
    EXPECT_EQ(b->state(), ToggleState::Hidden);
    EXPECT_EQ(a->state(), ToggleState::Shown);

    manager->TransitionToPrevious();
    EXPECT_EQ(manager->currentView(), b);
    EXPECT_EQ(a->state(), ToggleState::Hidden);
    EXPECT_EQ(b->state(), ToggleState::Shown);
    manager->TransitionToPrevious();
    EXPECT_EQ(manager->currentView(), a);
    EXPECT_EQ(a->state(), ToggleState::Shown);
    EXPECT_EQ(b->state(), ToggleState::Hidden);
    // Only the default view is left, so both forms of going back do nothing: they add no pair to
    // changes and log no error.
    manager->TransitionToPrevious();
    manager->TransitionToPreviousImmediately();
    EXPECT_EQ(manager->currentView(), a);
    EXPECT_EQ(a->state(), ToggleState::Shown);

    EXPECT_EQ(changes, (std::vector<Change>{{nullptr, a}, {a, b}, {b, a}, {a, b}, {b, a}}));
    EXPECT_EQ(Log().Count(LogLevel::Error), 0u);
}

// Three entries and two steps back; each step must uncover the entry below, whatever the form of
// the call.
TEST_F(ScreenViewManagerTest, ImmediateBackNavigationWalksTheSameStack) {
    manager->TransitionToImmediately(a);
    manager->TransitionToImmediately(b);
    manager->TransitionToImmediately(c);
    manager->TransitionToPreviousImmediately();
    EXPECT_EQ(manager->currentView(), b);
    EXPECT_EQ(c->state(), ToggleState::Hidden);
    EXPECT_EQ(b->state(), ToggleState::Shown);
    manager->TransitionToPreviousImmediately();
    EXPECT_EQ(manager->currentView(), a);
    EXPECT_EQ(changes, (std::vector<Change>{{nullptr, a}, {a, b}, {b, c}, {c, b}, {b, a}}));
}

TEST_F(ScreenViewManagerTest, NoOpRequestsChangeNothing) {
    manager->TransitionToPrevious();  // empty stack
    manager->TransitionToPreviousImmediately();
    manager->ShowDefaultView();
    // Drops the pair reported for showing the default view, so that anything recorded from here on
    // is a failure.
    changes.clear();
    manager->TransitionTo(nullptr);
    manager->TransitionTo(a);
    manager->TransitionToImmediately(a);
    manager->TransitionToPrevious();
    manager->TransitionToPreviousImmediately();
    EXPECT_EQ(manager->currentView(), a);
    EXPECT_EQ(a->state(), ToggleState::Shown);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(Log().Count(LogLevel::Error), 0u);
}

TEST_F(ScreenViewManagerTest, TransitionLogsItsLineEvenWhenNothingChanges) {
    manager->TransitionTo(a);
    // Removes the line of the first transition, so the one found next must come from the repeated
    // request.
    Log().Clear();
    manager->TransitionTo(a);
    // The line names the view and its type; a null request is logged as the word null.
    EXPECT_TRUE(Log().Contains(LogLevel::Info, "<color=black>A (ScreenView)</color>"));
    manager->TransitionTo(nullptr);
    EXPECT_TRUE(Log().Contains(LogLevel::Info, "<color=black>null</color>"));
}

// Going back from a lone screen that is not the default one: both forms end on the default screen.
TEST_F(ScreenViewManagerTest, BackFromALoneNonDefaultViewShowsTheDefaultAndLogsAnError) {
    for (bool immediate : {false, true}) {
        SCOPED_TRACE(immediate ? "immediate" : "animated");
        {
            Application::BuildScope scope;
            // A new manager for each form gives an empty stack, while the three views are reused.
            manager = GameObject::Create("Screens")->AddComponent<ScreenViewManager>();
        }
        manager->m_defaultView = a;
        // The earlier round left this view shown, so it is put back to hidden before the next one.
        a->HideImmediately();
        if (immediate)
            manager->TransitionToImmediately(b);
        else
            manager->TransitionTo(b);
        changes.clear();
        Log().Clear();

        if (immediate)
            manager->TransitionToPreviousImmediately();
        else
            manager->TransitionToPrevious();

        EXPECT_EQ(manager->currentView(), a);
        EXPECT_EQ(a->state(), ToggleState::Shown);
        EXPECT_EQ(b->state(), ToggleState::Hidden);
        // The previous view is reported as null, not b, because the stack was already empty when
        // the default view was shown.
        EXPECT_EQ(changes, (std::vector<Change>{{nullptr, a}}));
        EXPECT_EQ(Log().Count(LogLevel::Error), 1u);
        b->HideImmediately();
    }
}

// An exception from a listener does not escape TransitionToPrevious. The manager logs its message
// and falls back to the default view, so the player is not left without a screen.
TEST_F(ScreenViewManagerTest, ThrowingListenerDuringBackNavigationEndsOnTheDefault) {
    manager->ShowDefaultView();
    manager->TransitionTo(b);
    manager->TransitionTo(c);
    bool thrown = false;
    auto thrower = [&] {
        // Throws a single time, so any later showing of b would go through.
        if (thrown) return;
        thrown = true;
        throw std::runtime_error("listener failed");
    };
    // Added after b was first shown, so the failure comes when going back from c uncovers b again.
    b->showing.Add(thrower);
    manager->TransitionToPrevious();
    EXPECT_EQ(manager->currentView(), a);
    EXPECT_EQ(a->state(), ToggleState::Shown);
    EXPECT_TRUE(Log().Contains(LogLevel::Error, "listener failed"));
}

TEST_F(ScreenViewManagerTest, ImmediateTransitionPlacesTheCameraHolderAtOnce) {
    auto* holder = GameObject::Create("Camera holder")->transform();
    manager->m_cameraHolder = holder;
    MakeTarget(a, {1, 2, 3});
    auto rotation = Quaternion::Euler(0, 90, 0);
    MakeTarget(b, {10, 0, -5}, rotation);
    // No frame is run in this test, so the holder's position can come just from the transition
    // calls themselves.
    manager->TransitionToImmediately(a);
    manager->TransitionToImmediately(b);
    EXPECT_NEAR(holder->Position().x, 10.0f, 1e-4f);
    EXPECT_NEAR(holder->Position().z, -5.0f, 1e-4f);
    EXPECT_NEAR(Quaternion::Angle(holder->Rotation(), rotation), 0.0f, 0.01f);
}

TEST_F(ScreenViewManagerTest, CameraHolderFollowsTheTopTargetBySmoothing) {
    struct Case {
        float smoothing;
        float share;
    };
    // share of the way per frame at dt 0.02: 1 - s + s * dt
    const Case cases[] = {{0.9f, 0.118f}, {0.0f, 1.0f}, {1.0f, 0.02f}, {1.5f, 0.02f}};
    auto* holder = GameObject::Create("Camera holder")->transform();
    manager->m_cameraHolder = holder;
    MakeTarget(b, {100, 0, 0});
    manager->TransitionTo(b);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.smoothing);
        // Back to the start for each case, since the position after one frame depends on where the
        // holder was.
        holder->SetPosition({0, 0, 0});
        manager->m_animationSmoothing = k.smoothing;
        Runner().RunFrames(1);
        EXPECT_NEAR(holder->Position().x, 100.0f * k.share, 1e-3f);
    }
}

// The current view has no target here, so the manager must leave the holder alone and not pull it
// to the origin.
TEST_F(ScreenViewManagerTest, CameraHolderStaysWithoutATarget) {
    auto* holder = GameObject::Create("Camera holder")->transform();
    holder->SetPosition({5, 5, 5});
    manager->m_cameraHolder = holder;
    manager->TransitionTo(b);
    Runner().RunFrames(3);
    EXPECT_EQ(holder->Position(), Vector3(5, 5, 5));
}

TEST_F(ScreenViewManagerTest, BannerStateSetsTheBannerWhenItsScreenBeginsToShow) {
    // Fills the fields inside the scope, before the component starts up with them. The view's
    // object is still inactive at this point, so the banner is not touched yet.
    auto addBanner = [](ScreenView* view, bool allowed) {
        Application::BuildScope scope;
        auto* banner = view->gameObject()->AddComponent<ScreenViewBannerState>();
        banner->m_bannerAllowed = allowed;
        banner->m_bannerPosition = Tavro::AdPosition::BottomLeft;
    };
    addBanner(a, true);
    addBanner(b, false);
    manager->ShowDefaultView();
    // The reported value is 1 after a screen that allows the banner and 2 after one that does not.
    EXPECT_EQ(Tavro::AdsManager::BannerVisibleByAPI(), 1);
    EXPECT_EQ(Tavro::AdsManager::BannerPositionByAPI(), Tavro::AdPosition::BottomLeft);
    manager->TransitionTo(b);
    EXPECT_EQ(Tavro::AdsManager::BannerVisibleByAPI(), 2);
    // Going back counts as beginning to show as well, so the allowed state of the first screen is
    // applied again.
    manager->TransitionToPrevious();
    EXPECT_EQ(Tavro::AdsManager::BannerVisibleByAPI(), 1);
}

TEST_F(ScreenViewManagerTest, CopyTransformScreenCopiesTheNewTopTarget) {
    struct Case {
        CopyTransformCanvasScreenView::Axis position;
        CopyTransformCanvasScreenView::Axis rotation;
        Vector3 expectedPosition;
        Vector3 expectedEuler;
    };
    using Axis = CopyTransformCanvasScreenView::Axis;
    // The copied position is the target's plus the offset, 10 + 1, 20 + 2 and 30 + 3, added along
    // the world axes although the target is turned by 90 degrees. The rotation is 90 + 10 = 100
    // about Y. Axes that are not selected keep the copier's own values, -1 for position and 0 for
    // rotation.
    const Case cases[] = {
        {Axis::All, Axis::All, {11, 22, 33}, {0, 100, 0}},
        {Axis::X, Axis::Y, {11, -1, -1}, {0, 100, 0}},
        {Axis::None, Axis::None, {-1, -1, -1}, {0, 0, 0}},
    };
    manager->TransitionToImmediately(a);
    for (const auto& k : cases) {
        CopyTransformCanvasScreenView* copier = nullptr;
        {
            Application::BuildScope scope;
            auto* go = UI::CreateObject("Copier")->gameObject();
            copier = go->AddComponent<CopyTransformCanvasScreenView>();
            copier->m_canvasGroup = go->AddComponent<CanvasGroup>();
            copier->m_positionAxis = k.position;
            copier->m_rotationAxis = k.rotation;
            copier->m_positionOffset = {1, 2, 3};
            copier->m_rotationOffset = Quaternion::Euler(0, 10, 0);
        }
        // Starts at -1 on each axis, a value no copied coordinate has, so an axis left alone can
        // be told apart.
        auto* own = MakeTarget(copier, {-1, -1, -1});
        MakeTarget(b, {10, 20, 30}, Quaternion::Euler(0, 90, 0));
        manager->TransitionToImmediately(copier);
        manager->TransitionTo(b);  // the copier stays enabled while it fades out
        EXPECT_NEAR((own->Position() - k.expectedPosition).Magnitude(), 0.0f, 1e-3f);
        EXPECT_NEAR(Quaternion::Angle(own->Rotation(), Quaternion::Euler(k.expectedEuler)), 0.0f, 0.05f);
        // The stack is a, copier, b; two steps back leave a on top, so every case starts from the
        // same place with a new copier.
        manager->TransitionToPreviousImmediately();
        manager->TransitionToPreviousImmediately();
        ASSERT_EQ(manager->currentView(), a);
    }
}

}  // namespace
