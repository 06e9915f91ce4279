/*
 * Schedules the destruction of its own object, reading seconds when OnStart is called.
 */
#include "tavro/core/utility/DestroyWithDelay.h"

#include "engine/core/GameObject.h"

namespace Tavro::Utility {

void DestroyWithDelay::OnStart() { Engine::Object::Destroy(gameObject(), seconds); }

}  // namespace Tavro::Utility
