/*
 * Writes currency totals and multipliers into their text animations and shows reward labels taken
 * from a pool. The four setters look up a text by name and go through SetOver, differing only in
 * the list searched and the duration passed. A label comes from TakeFreeLabel, or from CreateLabel
 * when none is free, is run by ShowRewardView and returns to m_freeViews once it raises finished.
 * m_viewInstances tracks the labels made here, free or showing, so that OnDestroy can reach both
 * kinds.
 */
#include "game/levels/LevelRewardView.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/events/Action.h"
#include "engine/ui/RectTransform.h"
#include "game/levels/OvertakeRewardView.h"
#include "game/ui/NumericTextAnimation.h"

namespace Game::Scripts::Levels {
namespace {

using Games::Scripts::UI::NumericTextAnimation;

// The first entry with the name wins, so a later duplicate is not reached.
NumericTextAnimation* Find(const std::vector<LevelRewardView::RewardTextEntry>& entries, std::string_view name) {
    if (name.empty()) return nullptr;
    for (const auto& entry : entries)
        if (entry.m_rewardType == name) return entry.m_textAnimation.Get();
    return nullptr;
}

// The component's own duration is swapped only around the call: with 0.5 stored and 0.2 asked for,
// it holds 0.2 during SetCurrentValue and 0.5 again afterwards. Zero, negative and NaN durations
// become 0.
template <class T>
void SetOver(NumericTextAnimation* text, T value, float duration) {
    if (!text) return;
    const float saved = text->duration();
    text->SetDuration(duration > 0.0f ? duration : 0.0f);
    text->SetCurrentValue(value);
    text->SetDuration(saved);
}

}  // namespace

void LevelRewardView::SetReward(std::string_view currency, int32_t value) {
    SetOver(Find(m_rewardTexts, currency), value, 0.0f);
}

void LevelRewardView::SetRewardMultiplier(std::string_view currency, float value) {
    SetOver(Find(m_multiplierTexts, currency), value, 0.0f);
}

void LevelRewardView::SetRewardWithAnimation(std::string_view currency, int32_t value, float duration) {
    SetOver(Find(m_rewardTexts, currency), value, duration < 0.0f ? m_defaultAnimationDuration : duration);
}

void LevelRewardView::SetRewardMultiplierWithAnimation(std::string_view currency, float value, float duration) {
    SetOver(Find(m_multiplierTexts, currency), value, duration < 0.0f ? m_defaultAnimationDuration : duration);
}

void LevelRewardView::Start() {
    for (int32_t i = 0; i < m_defaultPoolCapacity; ++i)
        if (OvertakeRewardView* label = CreateLabel()) m_freeViews.push_back(label);
}

// Makes a hidden, inactive label and records it in m_viewInstances but not in m_freeViews; the
// caller decides whether to pool it or show it.
OvertakeRewardView* LevelRewardView::CreateLabel() {
    if (!m_overtakeViewTemplate) return nullptr;
    Engine::GameObject* go = m_overtakeViewTemplate->Instantiate();
    auto* label = go ? go->GetComponent<OvertakeRewardView>() : nullptr;
    ENGINE_ASSERT(label != nullptr, "the label template's root carries an OvertakeRewardView");
    if (!label) {
        if (go) Engine::Object::Destroy(go);
        return nullptr;
    }
    // Drops references to labels destroyed elsewhere, so dead entries don't pile up as new labels
    // are made.
    std::erase_if(m_viewInstances, [](const Engine::Ref<OvertakeRewardView>& kept) { return !kept; });
    if (m_overtakeViewsHolder) go->transform()->SetParent(m_overtakeViewsHolder->transform(), false);
    label->Hide();
    go->SetActive(false);
    m_viewInstances.emplace_back(label);
    return label;
}

// The oldest free label still alive; destroyed ones are dropped.
OvertakeRewardView* LevelRewardView::TakeFreeLabel() {
    while (!m_freeViews.empty()) {
        OvertakeRewardView* label = m_freeViews.front().Get();
        m_freeViews.pop_front();
        if (label) return label;
    }
    return nullptr;
}

void LevelRewardView::ShowRewardView(const std::any& value) {
    OvertakeRewardView* label = TakeFreeLabel();
    if (!label) label = CreateLabel();
    if (!label) return;
    label->gameObject()->SetActive(true);
    label->StartAnimation(value);
    // Subscribed once per showing and removed in OnLabelFinished, so a reused label does not enter
    // the pool twice.
    label->finished += Engine::Action<OvertakeRewardView*>::Bind(this, &LevelRewardView::OnLabelFinished);
}

void LevelRewardView::OnLabelFinished(OvertakeRewardView* label) {
    label->finished -= Engine::Action<OvertakeRewardView*>::Bind(this, &LevelRewardView::OnLabelFinished);
    label->gameObject()->SetActive(false);
    m_freeViews.push_back(label);
}

void LevelRewardView::OnDestroy() {
    for (const auto& label : m_viewInstances)
        if (OvertakeRewardView* alive = label.Get()) Engine::Object::Destroy(alive->gameObject());
    m_viewInstances.clear();
    m_freeViews.clear();
}

}  // namespace Game::Scripts::Levels
