#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Light.h"

namespace Game::Scripts::Levels {

// On a tunnel's trigger volume: the sun goes dark while the level's active player rides inside.
class TunnelLightDisabler : public Engine::Behaviour {
public:
    // Editor field: the sun (in the editor, the scene light named "Directional Light" when none is set).
    Engine::Ref<Engine::Light> _directionalLight;

    void Awake() override;
    void OnTriggerEnter(Engine::Collider* other) override;
    void OnTriggerExit(Engine::Collider* other) override;

private:
    static bool IsActivePlayer(const Engine::Collider* other);

    float _defLightIntencity = 0.0f;  // the sun's intensity when this wakes
};

}  // namespace Game::Scripts::Levels
