/*
 * Drives each lamp's renderer from its lights: one lit light is enough, and a lamp with none lit
 * goes dark.
 */
#include "content/models/LampVisual.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace Content::Models {

void LampVisual::Apply() {
    for (const Lamp& lamp : m_lamps) {
        auto* renderer = lamp.renderer.Get();
        if (!renderer) continue;
        bool on = false;
        for (const auto& reference : lamp.lights) {
            const auto* light = reference.Get();
            // An enabled light under an inactive object gives no light, so both are checked.
            if (light && light->Enabled() && light->gameObject()->ActiveInHierarchy()) {
                on = true;
                break;
            }
        }
        if (renderer->Enabled() != on) renderer->SetEnabled(on);
    }
}

}  // namespace Content::Models
