#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "game/levels/bonuses/BonusType.h"

namespace Game::Scripts::Levels {

// The first live entry whose BonusType() is type; null when there is none.
template <class T>
T* FirstOfBonusType(const std::vector<Engine::Ref<T>>& entries, BonusType type) {
    for (const auto& entry : entries)
        if (T* item = entry.Get(); item && item->BonusType() == type) return item;
    return nullptr;
}

}  // namespace Game::Scripts::Levels
