#include "game/levels/OvertakeRewardView.h"

#include <charconv>
#include <cstdint>

#include "engine/events/Action.h"
#include "engine/ui/Text.h"
#include "game/ui/CanvasGroupAnimation.h"
#include "tavro/core/services/DelayedCallHandler.h"

namespace Game::Scripts::Levels {
namespace {

std::string NumberText(const std::any& value) {
    char buf[64];
    std::to_chars_result r{buf, {}};
    if (const auto* i = std::any_cast<int32_t>(&value))
        r = std::to_chars(buf, buf + sizeof buf, *i);
    else if (const auto* f = std::any_cast<float>(&value))
        r = std::to_chars(buf, buf + sizeof buf, *f);
    return std::string(buf, r.ptr);
}

std::string Compose(const std::string& format, const std::string& number) {
    std::string out;
    size_t from = 0;
    for (size_t at = format.find("{0}"); at != std::string::npos; at = format.find("{0}", from)) {
        out.append(format, from, at - from);
        out += number;
        from = at + 3;
    }
    out.append(format, from, std::string::npos);
    return out;
}

}  // namespace

void OvertakeRewardView::StartAnimation(const std::any& value) {
    Tavro::DelayedCallHandler::StopDelayedCall(m_delayRoutine);
    m_delayRoutine = {};
    if (m_rewardText) m_rewardText->SetText(Compose(m_rewardFormat, NumberText(value)));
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
    Tavro::DelayedCallHandler::StopDelayedCall(m_delayRoutine);
    DetachHandlers();
}

}  // namespace Game::Scripts::Levels
