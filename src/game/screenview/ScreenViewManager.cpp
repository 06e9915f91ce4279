/*
 * Keeps the history of screens as a stack whose top is the current one, and moves a camera holder
 * to that screen's target. Going forward hides the top, shows the new screen and pushes it; going
 * back pops and hides the top, then shows the one beneath. ViewChanged is raised last, once the
 * screens have been told and the stack is up to date. Update glides the holder a step closer on
 * each call.
 */
#include "game/screenview/ScreenViewManager.h"

#include <exception>
#include <string>
#include <typeinfo>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/io/Log.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "tavro/core/TypeNames.h"

namespace Game::Scripts::ScreenViews {
namespace {
constexpr size_t kInitialCapacity = 8;

std::string Describe(const ScreenView* view) {
    if (!view) return "null";
    return view->gameObject()->Name() + " (" + Tavro::TypeNames::ShortName(typeid(*view)) + ")";
}
}  // namespace

ScreenViewManager::ViewChangedEvent& ScreenViewManager::ViewChanged() {
    // One event serves all managers and is created on first use, so listeners can subscribe before
    // a manager exists.
    static ViewChangedEvent event;
    return event;
}

void ScreenViewManager::Awake() { m_viewStack.reserve(kInitialCapacity); }

// Null means either an empty stack or a top entry whose reference no longer resolves; callers
// handle both alike.
ScreenView* ScreenViewManager::currentView() const {
    return m_viewStack.empty() ? nullptr : m_viewStack.back().Get();
}

void ScreenViewManager::ShowDefaultView() { TransitionTo(m_defaultView.Get()); }

void ScreenViewManager::TransitionTo(ScreenView* view) {
    Engine::Log::Info("<color=black>" + Describe(view) + "</color>", this);
    auto* previous = currentView();
    // Only the current top is refused. A screen deeper down is pushed again: A, B, A stays as
    // three entries, and going back leads to B first.
    if (!view || view == previous) return;
    if (previous) previous->Hide();
    view->Show();
    m_viewStack.emplace_back(view);
    ViewChanged().Raise(previous, view);
}

void ScreenViewManager::TransitionToImmediately(ScreenView* view) {
    auto* previous = currentView();
    if (!view || view == previous) return;
    if (previous) previous->HideImmediately();
    view->ShowImmediately();
    m_viewStack.emplace_back(view);
    auto* holder = m_cameraHolder.Get();
    // Places the camera at once instead of leaving it to glide there through Update.
    if (auto* target = view->target(); holder && target) {
        holder->SetPosition(target->Position());
        holder->SetRotation(target->Rotation());
    }
    ViewChanged().Raise(previous, view);
}

bool ScreenViewManager::CanGoBack() const {
    if (m_viewStack.empty()) return false;
    // A lone default screen is the end of the way back. A lone other screen may still be left:
    // popping it empties the stack, and the callers then fall back to the default screen.
    return !(m_viewStack.size() == 1 && m_viewStack.back().Get() == m_defaultView.Get());
}

ScreenView* ScreenViewManager::Pop() {
    ENGINE_ASSERT(!m_viewStack.empty(), "Pop runs only after CanGoBack");
    auto* top = m_viewStack.back().Get();
    m_viewStack.pop_back();
    return top;
}

void ScreenViewManager::TransitionToPrevious() {
    if (!CanGoBack()) return;
    std::string failure;
    try {
        auto* popped = Pop();
        if (popped) popped->Hide();
        if (m_viewStack.empty()) {
            failure = "the stack is empty";
        } else {
            auto* next = currentView();
            if (next) next->Show();
            // Raised inside the try, so a throwing listener also leads to the default screen. The
            // next screen is current by then, and TransitionTo hides it unless it is the default
            // itself.
            ViewChanged().Raise(popped, next);
            return;
        }
    } catch (const std::exception& e) {
        failure = e.what();
    } catch (...) {
        failure = "unknown exception";
    }
    TransitionTo(m_defaultView.Get());
    Engine::Log::Error("ScreenViewManager: going back failed (" + failure + "); the default screen is shown.", this);
}

// Has no try block, so an exception from a screen or a listener reaches the caller; only an
// emptied stack falls back to the default screen.
void ScreenViewManager::TransitionToPreviousImmediately() {
    if (!CanGoBack()) return;
    auto* popped = Pop();
    if (popped) popped->HideImmediately();
    if (m_viewStack.empty()) {
        TransitionToImmediately(m_defaultView.Get());
        Engine::Log::Error("ScreenViewManager: going back failed (the stack is empty); the default screen is shown.",
                           this);
        return;
    }
    auto* next = currentView();
    if (next) next->ShowImmediately();
    ViewChanged().Raise(popped, next);
}

void ScreenViewManager::Update() {
    auto* holder = m_cameraHolder.Get();
    auto* view = currentView();
    auto* target = view ? view->target() : nullptr;
    if (!holder || !target) return;
    float s = Engine::Mathf::Clamp01(m_animationSmoothing);
    // The share of the remaining way covered in this call. Smoothing 0 gives 1, a jump to the
    // target; 1 gives just the delta time; 0.9 with a delta of 0.02 s gives 0.1 + 0.018 = 0.118.
    float t = Engine::Mathf::Clamp01(1.0f - s + s * Engine::Time::SmoothDeltaTime());
    holder->SetPosition(Engine::Vector3::Lerp(holder->Position(), target->Position(), t));
    holder->SetRotation(Engine::Quaternion::Lerp(holder->Rotation(), target->Rotation(), t));
}

}  // namespace Game::Scripts::ScreenViews
