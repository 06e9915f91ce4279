/*
 * Chooses the icon of a temporary bonus by its type and can hide all icons at once.
 */
#include "game/levels/bonuses/BonusViewSystem.h"

#include "game/levels/bonuses/FirstOfBonusType.h"
#include "game/levels/bonuses/TemporaryBonusView.h"

namespace Game::Scripts::Levels {

// The visitor interface demands this method even though there is no icon to start.
void BonusViewSystem::VisitInstantBonusConfig(const InstantBonusConfig&) {}

void BonusViewSystem::VisitTemporaryBonusConfig(const TemporaryBonusConfig& config) {
    if (TemporaryBonusView* view = FirstOfBonusType(_temporaryBonusViews, config.BonusType())) view->Activate(config);
}

void BonusViewSystem::RemoveAllView() {
    // Idle icons are included; for them this only sets the hidden state again.
    for (const auto& entry : _temporaryBonusViews)
        if (TemporaryBonusView* view = entry.Get()) view->RemoveView();
}

}  // namespace Game::Scripts::Levels
