/*
 * Sets the object's active state on waking: off if the preferences hold the key, on otherwise.
 */
#include "game/common/DisableIfHasPrefsKey.h"

#include "engine/core/GameObject.h"
#include "engine/io/Prefs.h"

namespace Game::Scripts::Common {

void DisableIfHasPrefsKey::Awake() {
    if (m_prefsKey.empty()) return;
    gameObject()->SetActive(!Engine::Prefs::HasKey(m_prefsKey));
}

}  // namespace Game::Scripts::Common
