#pragma once
#include "engine/core/Behaviour.h"

namespace Tavro {

// The update button is no longer used: it switches its own object off when created. At most one per object.
class [[deprecated("The update button is no longer used.")]] UpdateAppButton : public Engine::Behaviour {
public:
    void Awake() override;
};

}  // namespace Tavro
