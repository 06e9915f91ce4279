#pragma once
#include "engine/core/Behaviour.h"

namespace Game::Scripts {

class Buffer : public Engine::Behaviour {
public:
    // Set by the garage's skip-first-screen button.
    static inline bool SkipFirstScreenInGarage = false;
};

}  // namespace Game::Scripts
