#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/Event.h"
#include "game/screenview/ScreenView.h"

namespace Game::Scripts::ScreenViews {

// The stack of screens shown in turn: switches screens with or without animation, goes back never below
// the default screen, and glides the camera holder to the top screen's camera target. Main thread only.
class ScreenViewManager : public Engine::Behaviour {
public:
    using ViewChangedEvent = Engine::Event<ScreenView*, ScreenView*>;

    // Raised after every transition with (previous, new); previous is null when the stack was empty.
    // Shared by all managers and outlives scenes: listeners remove themselves.
    static ViewChangedEvent& ViewChanged();

    // Editor fields.
    Engine::Ref<Engine::Transform> m_cameraHolder;  // optional
    Engine::Ref<ScreenView> m_defaultView;
    float m_animationSmoothing = 0.9f;  // 0 snaps, 1 covers dt of the way each frame

    ScreenView* currentView() const;

    void ShowDefaultView();
    void TransitionTo(ScreenView* view);
    void TransitionToImmediately(ScreenView* view);
    void TransitionToPrevious();
    void TransitionToPreviousImmediately();

    void Awake() override;
    void Update() override;

private:
    bool CanGoBack() const;
    ScreenView* Pop();

    std::vector<Engine::Ref<ScreenView>> m_viewStack;
};

}  // namespace Game::Scripts::ScreenViews
