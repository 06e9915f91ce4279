#include "game/levels/bonuses/BonusViewSystem.h"

#include "game/levels/bonuses/TemporaryBonusView.h"

namespace Game::Scripts::Levels {

void BonusViewSystem::VisitInstantBonusConfig(const InstantBonusConfig&) {}

void BonusViewSystem::VisitTemporaryBonusConfig(const TemporaryBonusConfig& config) {
    for (TemporaryBonusView* view : _temporaryBonusViews)
        if (view && view->BonusType() == config.BonusType()) {
            view->Activate(config);
            return;
        }
}

void BonusViewSystem::RemoveAllView() {
    for (TemporaryBonusView* view : _temporaryBonusViews)
        if (view) view->RemoveView();
}

}  // namespace Game::Scripts::Levels
