/*
 * Subscribes a handler to the player's crushed event in Start and removes it in OnDestroy; the
 * handler itself has no effect.
 */
#include "game/levels/QuestEventSender.h"

#include "engine/events/Action.h"
#include "game/vehicles/PlayerController.h"

namespace Game::Scripts::Levels {

void QuestEventSender::Start() {
    if (auto* controller = _playerController.Get())
        controller->crushed() += Engine::Action<Engine::Vector3>::Bind(this, &QuestEventSender::PlayerController_OnCrushed);
}

// Binds the same object and method as Start, so that the removal matches that subscription.
void QuestEventSender::OnDestroy() {
    if (auto* controller = _playerController.Get())
        controller->crushed() -= Engine::Action<Engine::Vector3>::Bind(this, &QuestEventSender::PlayerController_OnCrushed);
}

void QuestEventSender::PlayerController_OnCrushed(Engine::Vector3 /*impulse*/) {}

}  // namespace Game::Scripts::Levels
