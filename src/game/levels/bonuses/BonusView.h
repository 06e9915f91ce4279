#pragma once
#include "engine/core/Behaviour.h"
#include "game/levels/bonuses/BonusType.h"

namespace Game::Scripts::Levels {

// A HUD view of one bonus type.
class BonusView : public Engine::Behaviour {
public:
    Levels::BonusType _bonusType = Levels::BonusType::None;  // editor field

    Levels::BonusType BonusType() const { return _bonusType; }

protected:
    BonusView() = default;
};

}  // namespace Game::Scripts::Levels
