#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/levels/bonuses/BonusConfig.h"

namespace Game::Scripts::Levels {

class TemporaryBonusView;

// Shows the timer icon of a collected temporary bonus; instant bonuses show nothing here.
class BonusViewSystem : public Engine::Behaviour, public IBonusConfigVisitor {
public:
    std::vector<Engine::Ref<TemporaryBonusView>> _temporaryBonusViews;  // editor field

    void VisitInstantBonusConfig(const InstantBonusConfig& config) override;
    void VisitTemporaryBonusConfig(const TemporaryBonusConfig& config) override;
    void RemoveAllView();
};

}  // namespace Game::Scripts::Levels
