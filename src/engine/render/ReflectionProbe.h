#pragma once
#include "engine/core/Behaviour.h"

namespace Engine {

// Captures the surroundings for reflections around its object.
// PENDING(ReflectionProbe): no built-in shader samples reflections, so nothing is captured; the probe is only
// switched with its object.
class ReflectionProbe : public Behaviour {};

}  // namespace Engine
