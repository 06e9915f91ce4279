#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/math/Color.h"
#include "engine/tween/Tween.h"
#include "game/ui/SliderAnimation.h"

namespace Game::Scripts::UI {

// A colour picker of four sliders (red, green, blue, alpha; values 0..1). It listens to them while enabled.
class ColorSlider : public Engine::Behaviour {
public:
    // A channel the player changed, then the whole colour.
    Engine::Event<float> redChanged;
    Engine::Event<float> greenChanged;
    Engine::Event<float> blueChanged;
    Engine::Event<float> alphaChanged;
    Engine::Event<Engine::Color> colorChanged;

    // Editor fields; the four sliders are required.
    Engine::Ref<SliderAnimation> m_colorRedSlider;
    Engine::Ref<SliderAnimation> m_colorGreenSlider;
    Engine::Ref<SliderAnimation> m_colorBlueSlider;
    Engine::Ref<SliderAnimation> m_colorAlphaSlider;
    // Seconds, at least 0. Above 0 the sliders move to a new colour over the time given to Initialize, else
    // they are set at once.
    float m_animationTime = 0.35f;
    Engine::Ease m_ease = Engine::Ease::InOutSine;

    const Engine::Color& localColor() const { return m_localColor; }

    // Takes color as the picker's colour and moves the sliders to it; without allowEventsInAnimation an animated
    // move raises no change notification.
    void Initialize(const Engine::Color& color, bool allowEventsInAnimation = true);
    void Initialize(const Engine::Color& color, float animationTime, bool allowEventsInAnimation = true);

    void OnEnable() override;
    void OnDisable() override;

private:
    SliderAnimation* Channel(int32_t channel) const;
    void Listen(bool listen);
    void OnChannelChanged(int32_t channel, float value);
    void OnRedChanged(float value) { OnChannelChanged(0, value); }
    void OnGreenChanged(float value) { OnChannelChanged(1, value); }
    void OnBlueChanged(float value) { OnChannelChanged(2, value); }
    void OnAlphaChanged(float value) { OnChannelChanged(3, value); }

    Engine::Color m_localColor{0.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace Game::Scripts::UI
