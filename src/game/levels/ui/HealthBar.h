#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

namespace Game::Scripts::Levels {

struct Health;

// A health readout: the filler jumps to the new share, the inside filler follows at one fill unit per second.
class HealthBar : public Engine::Behaviour {
public:
    // Editor fields.
    Engine::Ref<Engine::Text> _text;
    Engine::Ref<Engine::Image> _healthFiller;
    Engine::Ref<Engine::Image> _healthInsideFiller;

    // The record must outlive the bar or be handed over again.
    void Initialize(Health* health);
    void UpdateHealthBar(int32_t value);

    void OnDestroy() override;

private:
    void Unsubscribe();

    Health* _health = nullptr;
    Engine::Tween _healthChangeEffect;
};

}  // namespace Game::Scripts::Levels
