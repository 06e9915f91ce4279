#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

namespace Game::Scripts::UI {

// Sets a graphic's alpha from an editor-bound event, without animation.
class GraphicAlpha : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Graphic> m_target;  // editor, required

    // Clamped to 0 .. 1; red, green and blue stay.
    void SetAlpha(float value);
};

}  // namespace Game::Scripts::UI
