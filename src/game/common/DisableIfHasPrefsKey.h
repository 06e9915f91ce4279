#pragma once
#include <string>

#include "engine/core/Behaviour.h"

namespace Game::Scripts::Common {

// Hides its object once the preferences hold the key (an empty key leaves it alone).
class DisableIfHasPrefsKey : public Engine::Behaviour {
public:
    static constexpr int kExecutionOrder = -100;

    std::string m_prefsKey;  // editor

    void Awake() override;
};

}  // namespace Game::Scripts::Common
