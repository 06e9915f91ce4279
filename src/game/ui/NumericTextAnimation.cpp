/*
 * Counts a stored number toward a target and shows the steps in a text. A request either stores
 * its value at once, when the duration is 0 or less, or starts a tween that reads the stored
 * number and writes it back through Store, where number and text change together. Float and
 * integer counts share one tween handle, so starting a count ends the one before.
 */
#include "game/ui/NumericTextAnimation.h"

#include <cmath>
#include <limits>

#include "engine/tween/Tweens.h"
#include "game/ui/NumberText.h"

namespace Games::Scripts::UI {
namespace {

// Truncates toward zero, saturating at the int32 range; NaN reads as 0.
int32_t TruncateToInt(float value) {
    if (std::isnan(value)) return 0;
    // The bound is 2 to the power 31, which a float holds exactly, unlike 2147483647. The range is
    // tested before the cast because casting a float outside the int32 range is undefined.
    if (value >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

}  // namespace

void NumericTextAnimation::SetCurrentValue(const std::any& value) {
    // any_cast matches the exact type, so a double is ignored and not narrowed.
    if (const auto* f = std::any_cast<float>(&value)) {
        SetCurrentValue(*f);
    } else if (const auto* i = std::any_cast<int32_t>(&value)) {
        SetCurrentValue(*i);
    }
}

void NumericTextAnimation::SetCurrentValue(float value) {
    if (GetCurrentValueAsFloat() == value) return;
    StopCount();
    if (m_duration <= 0.0f) {
        Store(value);
        return;
    }
    m_animationTween = Engine::Tweens::To<float>([this] { return GetCurrentValueAsFloat(); },
                                                 [this](float v) { Store(v); }, value, m_duration)
                           .SetEase(m_ease)
                           .SetRecyclable(true)
                           .OnComplete([this] { m_animationTween = {}; });
}

void NumericTextAnimation::SetCurrentValue(int32_t value) {
    if (m_duration <= 0.0f) {
        StopCount();
        // The type counts as well as the value: a stored float 5.0 is replaced by the integer 5.
        const auto* stored = std::get_if<int32_t>(&m_currentValue);
        if (!stored || *stored != value) Store(value);
        return;
    }
    if (GetCurrentValueAsInt() == value) return;
    StopCount();
    m_animationTween = Engine::Tweens::To<int32_t>([this] { return GetCurrentValueAsInt(); },
                                                   [this](int32_t v) {
                                                       const auto* stored = std::get_if<int32_t>(&m_currentValue);
                                                       // Successive steps often give the same integer, and
                                                       // skipping those saves rebuilding the text. A stored
                                                       // float is replaced even so: 5.7 reads as 5, and a
                                                       // step of 5 then stores the integer.
                                                       if (!stored || *stored != v) Store(v);
                                                   },
                                                   value, m_duration)
                           .SetEase(m_ease)
                           .SetRecyclable(true)
                           .OnComplete([this] { m_animationTween = {}; });
}

std::any NumericTextAnimation::GetCurrentValue() const {
    // Visiting unwraps the variant, so the result holds a plain float or int32_t that
    // SetCurrentValue accepts back.
    return std::visit([](auto v) { return std::any(v); }, m_currentValue);
}

float NumericTextAnimation::GetCurrentValueAsFloat() const {
    // Above 2 to the power 24 this can round: 16777217 becomes 16777216.
    if (const auto* i = std::get_if<int32_t>(&m_currentValue)) return static_cast<float>(*i);
    return std::get<float>(m_currentValue);
}

int32_t NumericTextAnimation::GetCurrentValueAsInt() const {
    if (const auto* f = std::get_if<float>(&m_currentValue)) return TruncateToInt(*f);
    return std::get<int32_t>(m_currentValue);
}

void NumericTextAnimation::OnDisable() { StopCount(); }

void NumericTextAnimation::Store(Number value) {
    m_currentValue = value;
    // Without a text the number is still kept and counted.
    if (auto* text = m_text.Get()) text->SetText(ComposeText(m_format, NumberText(m_currentValue)));
}

void NumericTextAnimation::StopCount() {
    if (m_animationTween.IsActive()) m_animationTween.Kill(false);
    m_animationTween = {};
}

}  // namespace Games::Scripts::UI
