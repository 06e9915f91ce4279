/*
 * Keeps one stored colour in step with four slider animations. Initialize sends the sliders to the
 * channels of a given colour; in the other direction, slider changes reach OnChannelChanged while
 * the component is enabled, which updates the colour and raises the events. Channel numbers 0 to 3
 * stand for red, green, blue and alpha, so the tables in Listen, Channel and OnChannelChanged must
 * keep that order.
 */
#include "game/ui/ColorSlider.h"

#include "engine/core/Assert.h"
#include "engine/events/Action.h"
#include "engine/ui/Slider.h"

namespace Game::Scripts::UI {

void ColorSlider::Initialize(const Engine::Color& color, bool allowEventsInAnimation) {
    Initialize(color, m_animationTime, allowEventsInAnimation);
}

// The colour is stored first, so a slider arriving at its channel with notification is not taken as a change.
void ColorSlider::Initialize(const Engine::Color& color, float animationTime, bool allowEventsInAnimation) {
    m_localColor = color;
    for (int32_t i = 0; i < 4; ++i)
        if (auto* s = Channel(i)) s->StopAnimation();
    for (int32_t i = 0; i < 4; ++i) {
        auto* s = Channel(i);
        ENGINE_ASSERT(s, "ColorSlider needs its four slider animations");
        if (!s) continue;
        // The editor field decides whether to animate and the argument gives the length: with
        // m_animationTime at 0, a passed time of 2 still sets the sliders at once.
        if (m_animationTime <= 0.0f)
            s->SetFillAmount(color[i], 0.0f);
        else if (allowEventsInAnimation)
            s->SetFillAmount(color[i], animationTime, m_ease);
        else
            s->SetFillAmountWithoutNotify(color[i], animationTime, m_ease);
    }
}

void ColorSlider::OnEnable() { Listen(true); }

void ColorSlider::OnDisable() {
    // Listening ends first, so sliders jumping to their end values below do not reach
    // OnChannelChanged.
    Listen(false);
    for (int32_t i = 0; i < 4; ++i)
        if (auto* s = Channel(i)) s->CompleteAnimation();
}

void ColorSlider::Listen(bool listen) {
    using Handler = void (ColorSlider::*)(float);
    const Handler handlers[] = {&ColorSlider::OnRedChanged, &ColorSlider::OnGreenChanged,
                                &ColorSlider::OnBlueChanged, &ColorSlider::OnAlphaChanged};
    for (int32_t i = 0; i < 4; ++i) {
        auto* s = Channel(i);
        auto* slider = s ? s->slider() : nullptr;
        // On the way out the sliders may be gone already.
        ENGINE_ASSERT(slider || !listen, "ColorSlider needs its four slider animations and their sliders");
        if (!slider) continue;
        // Add and Remove bind the same object and method, so that Remove can match what was added
        // on enable.
        const auto handler = Engine::Action<float>::Bind(this, handlers[i]);
        if (listen)
            slider->onValueChanged().Add(handler);
        else
            slider->onValueChanged().Remove(handler);
    }
}

SliderAnimation* ColorSlider::Channel(int32_t channel) const {
    const Engine::Ref<SliderAnimation>* sliders[] = {&m_colorRedSlider, &m_colorGreenSlider, &m_colorBlueSlider,
                                                     &m_colorAlphaSlider};
    return sliders[channel]->Get();
}

// With (1, 0, 0, 1) stored, green moving to 0.5 stores (1, 0.5, 0, 1), then raises greenChanged
// with 0.5 and colorChanged with the whole colour.
void ColorSlider::OnChannelChanged(int32_t channel, float value) {
    if (value == m_localColor[channel]) return;
    if (auto* s = Channel(channel)) s->StopAnimation();
    m_localColor[channel] = value;
    Engine::Event<float>* events[] = {&redChanged, &greenChanged, &blueChanged, &alphaChanged};
    events[channel]->Raise(value);
    colorChanged.Raise(m_localColor);
}

}  // namespace Game::Scripts::UI
