#pragma once
#include <any>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class RectTransform;
class Template;
}  // namespace Engine
namespace Games::Scripts::UI {
class NumericTextAnimation;
}

namespace Game::Scripts::Levels {

class OvertakeRewardView;

// The run's totals and multipliers on the HUD, and a pool of "+N" labels that grows as needed.
class LevelRewardView : public Engine::Behaviour {
public:
    struct RewardTextEntry {
        std::string m_rewardType;  // the currency's name
        Engine::Ref<Games::Scripts::UI::NumericTextAnimation> m_textAnimation;
    };

    // Editor fields.
    std::vector<RewardTextEntry> m_rewardTexts;
    std::vector<RewardTextEntry> m_multiplierTexts;
    float m_defaultAnimationDuration = 0.2f;  // seconds, >= 0
    const Engine::Template* m_overtakeViewTemplate = nullptr;  // its root carries an OvertakeRewardView
    Engine::RectTransform* m_overtakeViewsHolder = nullptr;
    int32_t m_defaultPoolCapacity = 4;  // >= 1

    // At once; an empty name or one without a text does nothing.
    void SetReward(std::string_view currency, int32_t value);
    void SetRewardMultiplier(std::string_view currency, float value);
    // A negative duration means the default one; a duration of 0 sets at once.
    void SetRewardWithAnimation(std::string_view currency, int32_t value, float duration = -1.0f);
    void SetRewardMultiplierWithAnimation(std::string_view currency, float value, float duration = -1.0f);
    void ShowRewardView(const std::any& value);

    size_t LabelCount() const { return m_viewInstances.size(); }
    size_t FreeLabelCount() const { return m_freeViews.size(); }

    void Start() override;
    void OnDestroy() override;

private:
    OvertakeRewardView* CreateLabel();
    OvertakeRewardView* TakeFreeLabel();
    void OnLabelFinished(OvertakeRewardView* label);

    std::vector<Engine::Ref<OvertakeRewardView>> m_viewInstances;
    std::deque<Engine::Ref<OvertakeRewardView>> m_freeViews;
};

}  // namespace Game::Scripts::Levels
