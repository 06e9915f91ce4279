#pragma once
#include "engine/core/Behaviour.h"

namespace Engine {

// Captures the surroundings for reflections around its object.
// PENDING(Renderer): nothing is captured yet; headless the probe is only switched with its object.
class ReflectionProbe : public Behaviour {};

}  // namespace Engine
