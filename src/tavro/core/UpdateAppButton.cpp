#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include "tavro/core/UpdateAppButton.h"

#include "engine/core/GameObject.h"

namespace Tavro {

void UpdateAppButton::Awake() { gameObject()->SetActive(false); }

}  // namespace Tavro
