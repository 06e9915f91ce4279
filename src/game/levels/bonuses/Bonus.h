#pragma once
#include "engine/events/Event.h"
#include "engine/physics/LayerMask.h"
#include "game/levels/bonuses/BonusType.h"
#include "game/levels/powerups/RoadObject.h"

namespace Game::Scripts::Levels {

// A pick-up collected when the level's active player rides through its trigger.
class Bonus : public RoadObject {
public:
    // Editor fields.
    Engine::LayerMask _mask;  // colliders that may collect it
    BonusType _bonusType = BonusType::None;

    // Shared by every pick-up; outlives scenes.
    static inline Engine::Event<BonusType> OnBonusPickUp;

    void OnTriggerEnter(Engine::Collider* other) override;
};

}  // namespace Game::Scripts::Levels
