#pragma once
#include <any>
#include <cstdint>
#include <string>
#include <variant>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"

namespace Games::Scripts::UI {

// Counts a number shown in a text to each new value.
class NumericTextAnimation : public Engine::Behaviour {
public:
    using Number = std::variant<float, int32_t>;

    // Editor fields.
    Engine::Ref<Engine::Text> m_text;  // optional
    std::string m_format;              // "{0}" stands for the number, e.g. "+{0}"

    float duration() const { return m_duration; }
    void SetDuration(float seconds) { m_duration = seconds; }
    Engine::Ease ease() const { return m_ease; }
    void SetEase(Engine::Ease ease) { m_ease = ease; }

    // A float or an int32_t; anything else, or no value, is ignored.
    void SetCurrentValue(const std::any& value);
    void SetCurrentValue(float value);
    void SetCurrentValue(int32_t value);
    // The stored float or int32_t.
    std::any GetCurrentValue() const;
    float GetCurrentValueAsFloat() const;
    // A stored float is truncated toward zero.
    int32_t GetCurrentValueAsInt() const;

    void OnDisable() override;

private:
    void Store(Number value);
    void StopCount();

    float m_duration = 0.2f;  // seconds, at least 0
    Engine::Ease m_ease = Engine::Ease::Unset;
    Number m_currentValue = 0.0f;  // its type is that of the last value set
    Engine::Tween m_animationTween;
};

}  // namespace Games::Scripts::UI
