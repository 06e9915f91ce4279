/*
 * Keeps the unlocked map names in a list that is searched from the front with exact comparison;
 * unlocking a name already listed adds nothing.
 */
#include "game/common/playerprogress/UnlockedMapsSE.h"

#include <algorithm>

namespace Game::Scripts::Common::PlayerProgress {

void UnlockedMapsSE::SetUnlocked(const std::string& mapName) {
    if (!IsUnlocked(mapName)) _unlockedElements.push_back(mapName);
}

bool UnlockedMapsSE::IsUnlocked(const std::string& mapName) const {
    return std::find(_unlockedElements.begin(), _unlockedElements.end(), mapName) != _unlockedElements.end();
}

}  // namespace Game::Scripts::Common::PlayerProgress
