/*
 * Runs one reward label through a chain of callbacks: StartAnimation sets the text and fades in,
 * OnShown starts the stay, OnStayed fades out and OnHidden raises finished. A step waits either on
 * the group animation's finished event or on the delayed call held in m_delayRoutine. Both fades
 * share that one event, so DetachHandlers clears both handlers before another is added.
 */
#include "game/levels/OvertakeRewardView.h"

#include <cstdint>

#include "engine/events/Action.h"
#include "engine/ui/Text.h"
#include "game/ui/CanvasGroupAnimation.h"
#include "game/ui/NumberText.h"
#include "tavro/core/services/DelayedCallHandler.h"

namespace Game::Scripts::Levels {
namespace {

// The value must hold exactly an int32_t or a float; another type, such as double, leaves the
// number empty.
std::string RewardText(const std::string& format, const std::any& value) {
    using Games::Scripts::UI::NumberText;
    std::string number;
    if (const auto* i = std::any_cast<int32_t>(&value))
        number = NumberText(*i);
    else if (const auto* f = std::any_cast<float>(&value))
        number = NumberText(*f);
    return Games::Scripts::UI::ComposeText(format, number);
}

}  // namespace

void OvertakeRewardView::StartAnimation(const std::any& value) {
    // A stay left over from an earlier run would otherwise start its fade-out in the middle of the
    // new one.
    Tavro::DelayedCallHandler::StopDelayedCall(m_delayRoutine);
    m_delayRoutine = {};
    if (m_rewardText) m_rewardText->SetText(RewardText(m_rewardFormat, value));
    UI::CanvasGroupAnimation* animation = m_groupAnimation.Get();
    if (!animation) return;
    DetachHandlers();
    if (const Engine::CanvasGroup* group = animation->image(); group && group->Alpha() >= 1.0f) {
        // Fully shown: a fade to 1 would end without raising finished, so the stay starts over here.
        animation->StopAnimation();
        OnShown();
        return;
    }
    animation->finished += Engine::Action<>::Bind(this, &OvertakeRewardView::OnShown);
    animation->SetFillAmount(1.0f, animation->m_animationTime);
}

void OvertakeRewardView::OnShown() {
    DetachHandlers();
    m_delayRoutine = Tavro::DelayedCallHandler::DelayedCallScaled(
        Engine::Action<>::Bind(this, &OvertakeRewardView::OnStayed), m_stayTime, false);
}

void OvertakeRewardView::OnStayed() {
    m_delayRoutine = {};
    if (!m_groupAnimation) return;
    DetachHandlers();
    m_groupAnimation->finished += Engine::Action<>::Bind(this, &OvertakeRewardView::OnHidden);
    m_groupAnimation->SetFillAmount(0.0f, m_groupAnimation->m_animationTime);
}

void OvertakeRewardView::OnHidden() {
    // Detached before raising, so a listener may start the label again from inside finished
    // without losing its new handler.
    DetachHandlers();
    finished.Raise(this);
}

void OvertakeRewardView::Hide() {
    if (m_groupAnimation) m_groupAnimation->SetFillAmount(0.0f, 0.0f, Engine::Ease::InOutSine);
}

void OvertakeRewardView::DetachHandlers() {
    if (!m_groupAnimation) return;
    m_groupAnimation->finished -= Engine::Action<>::Bind(this, &OvertakeRewardView::OnShown);
    m_groupAnimation->finished -= Engine::Action<>::Bind(this, &OvertakeRewardView::OnHidden);
}

void OvertakeRewardView::OnDestroy() {
    // The pending call is bound to this object and must not outlive it.
    Tavro::DelayedCallHandler::StopDelayedCall(m_delayRoutine);
    DetachHandlers();
}

}  // namespace Game::Scripts::Levels
