#pragma once
#include "engine/core/Behaviour.h"

namespace Tavro::Utility {

class DestroyWithDelay : public Engine::Behaviour {
public:
    float seconds = 3.0f;

    // For authored events: destroys this object seconds of scaled time later.
    void OnStart();
};

}  // namespace Tavro::Utility
