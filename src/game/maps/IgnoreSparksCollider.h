#pragma once
#include "engine/core/Behaviour.h"

namespace Game::Scripts::Maps {

// Marks a map collider along which a scraping bike shows no sparks.
class IgnoreSparksCollider : public Engine::Behaviour {};

}  // namespace Game::Scripts::Maps
