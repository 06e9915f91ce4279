#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace Game::Scripts::Vehicles {
class PlayerController;
}

namespace Game::Scripts::Levels {

// Listens to the player's crashes for the quests; nothing counts them yet.
class QuestEventSender : public Engine::Behaviour {
public:
    Engine::Ref<Vehicles::PlayerController> _playerController;

    void Start() override;
    void OnDestroy() override;

private:
    void PlayerController_OnCrushed(Engine::Vector3 impulse);
};

}  // namespace Game::Scripts::Levels
