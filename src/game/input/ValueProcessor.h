#pragma once
#include "engine/core/Behaviour.h"

namespace Game::Scripts::Input {

// Nothing derives from it yet.
class ValueProcessor : public Engine::Behaviour {
public:
    virtual float Process(float value) = 0;
};

}  // namespace Game::Scripts::Input
