#pragma once
#include <any>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/routines/Routine.h"

namespace Engine {
class RectTransform;
class Text;
}  // namespace Engine
namespace Game::Scripts::UI {
class CanvasGroupAnimation;
}

namespace Game::Scripts::Levels {

// A "+N" label: fades in, stays for a while of game time, fades out, then reports finished.
class OvertakeRewardView : public Engine::Behaviour {
public:
    Engine::Event<OvertakeRewardView*> finished;

    // Editor fields.
    Engine::RectTransform* m_holder = nullptr;
    Engine::Ref<UI::CanvasGroupAnimation> m_groupAnimation;
    Engine::Ref<Engine::Text> m_rewardText;
    std::string m_rewardFormat = "+{0}";
    float m_stayTime = 0.2f;  // seconds of game time, >= 0

    Engine::RectTransform* holder() const { return m_holder; }
    float stayTime() const { return m_stayTime; }

    // An int32_t or a float; restarting a running label cancels its pending steps.
    void StartAnimation(const std::any& value);
    void Hide();

    void OnDestroy() override;

private:
    void OnShown();
    void OnStayed();
    void OnHidden();
    void DetachHandlers();

    Engine::RoutineHandle m_delayRoutine;
};

}  // namespace Game::Scripts::Levels
