#pragma once
#include "engine/core/Behaviour.h"
#include "engine/routines/Routine.h"
#include "game/levels/bonuses/BonusConfig.h"

namespace Game::Scripts::Levels {

// Applies the effect of one bonus type.
class BonusActivator : public Engine::Behaviour {
public:
    Levels::BonusType _bonusType = Levels::BonusType::None;  // editor field

    Levels::BonusType BonusType() const { return _bonusType; }

protected:
    BonusActivator() = default;
};

class InstantBonusActivator : public BonusActivator {
public:
    virtual void Activate(const InstantBonusConfig& config) = 0;
};

// Runs its bonus routine for the configured duration; a new activation first stops the running one.
class TemporaryBonusActivator : public BonusActivator {
public:
    void Activate(const TemporaryBonusConfig& config);
    // Stops a running bonus and applies its stop effect; nothing when none runs.
    void StopBonus();
    // From its activation until its routine has finished or it is stopped.
    bool IsRunning() const { return _bonusRoutine.IsRunning(); }

protected:
    // Calls OnBonusStop itself when its wait is over, where the effect needs it.
    virtual Engine::Routine BonusRoutine(TemporaryBonusConfig config) = 0;
    virtual void OnBonusStop() {}

private:
    Engine::RoutineHandle _bonusRoutine;
};

}  // namespace Game::Scripts::Levels
