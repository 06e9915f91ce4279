/*
 * Routes each collected bonus from the static pick-up event to its effect, its icon, the sound and
 * the quest event. The type is looked up as a configuration, which is handed first to this
 * controller to choose an activator and then to the view system to choose an icon. The static
 * event is subscribed in Awake and the player's events in Start; OnDestroy releases both.
 */
#include "game/levels/bonuses/BonusLifecycleController.h"

#include "engine/events/Action.h"
#include "game/levels/bonuses/Bonus.h"
#include "game/levels/bonuses/BonusActivator.h"
#include "game/levels/bonuses/BonusConfigs.h"
#include "game/levels/bonuses/BonusViewSystem.h"
#include "game/levels/bonuses/FirstOfBonusType.h"
#include "game/questsmodule/core/QuestsContext.h"
#include "game/questsmodule/events/EventBus.h"
#include "game/questsmodule/questsimplementations/specialtasks/BonusEvent.h"
#include "game/vehicles/PlayerController.h"
#include "tavro/core/audio/AudioController.h"

namespace Game::Scripts::Levels {

void BonusLifecycleController::Awake() {
    Bonus::OnBonusPickUp += Engine::Action<BonusType>::Bind(this, &BonusLifecycleController::Bonus_OnBonusPickUp);
}

void BonusLifecycleController::Start() {
    Vehicles::PlayerController* controller = _playerController.Get();
    if (!controller) return;
    // Remembered apart from the editor field, so OnDestroy unsubscribes from the very controller
    // subscribed here, even if the field has changed since.
    m_subscribedPlayerController = controller;
    controller->crushed() +=
        Engine::Action<Engine::Vector3>::Bind(this, &BonusLifecycleController::PlayerController_OnCrushed);
    controller->reinitialized() += Engine::Action<>::Bind(this, &BonusLifecycleController::StopAllBonuses);
}

void BonusLifecycleController::OnDestroy() {
    // The event is static and outlives this object, so a handler left in it would stay bound to a
    // destroyed controller.
    Bonus::OnBonusPickUp -= Engine::Action<BonusType>::Bind(this, &BonusLifecycleController::Bonus_OnBonusPickUp);
    if (Vehicles::PlayerController* controller = m_subscribedPlayerController.Get()) {
        controller->crushed() -=
            Engine::Action<Engine::Vector3>::Bind(this, &BonusLifecycleController::PlayerController_OnCrushed);
        controller->reinitialized() -= Engine::Action<>::Bind(this, &BonusLifecycleController::StopAllBonuses);
    }
}

void BonusLifecycleController::Bonus_OnBonusPickUp(BonusType type) {
    const BonusConfig* config = BonusConfigs::GetBonusConfigOrNull(type);
    // Types without a configuration, None included, end here with no sound and no quest event.
    if (!config) return;
    config->Accept(*this);
    if (BonusViewSystem* views = _bonusViewSystem.Get()) config->Accept(*views);
    Tavro::AudioController::PlaySound("BonusPickup", Tavro::StreamGroup::FX, 1.0f, false);
    QuestsModule::Scripts::QuestsImplementations::SpecialTasks::BonusEvent event;
    event.BonusType = type;
    QuestsModule::Scripts::Core::QuestsContext::EventBus().Invoke(event);
}

// When no activator matches the type, no effect is applied, but the sound and the quest event
// still follow.
void BonusLifecycleController::VisitInstantBonusConfig(const InstantBonusConfig& config) {
    if (InstantBonusActivator* activator = FirstOfBonusType(_instantBonusActivators, config.BonusType()))
        activator->Activate(config);
}

void BonusLifecycleController::VisitTemporaryBonusConfig(const TemporaryBonusConfig& config) {
    if (TemporaryBonusActivator* activator = FirstOfBonusType(_temporaryBonusActivators, config.BonusType()))
        activator->Activate(config);
}

void BonusLifecycleController::StopAllBonuses() {
    // StopBonus skips an activator whose routine has finished, so a saved value is not written
    // back a second time.
    for (const auto& entry : _temporaryBonusActivators)
        if (TemporaryBonusActivator* activator = entry.Get()) activator->StopBonus();
    // Icons are hidden separately because they count time on their own and are not told when an
    // activator stops.
    if (BonusViewSystem* views = _bonusViewSystem.Get()) views->RemoveAllView();
}

void BonusLifecycleController::PlayerController_OnCrushed(Engine::Vector3) { StopAllBonuses(); }

}  // namespace Game::Scripts::Levels
