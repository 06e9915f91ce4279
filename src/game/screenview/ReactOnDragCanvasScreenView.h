#pragma once

#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"
#include "game/screenview/MultiCanvasScreenView.h"

namespace Game::Scripts::ScreenViews {

// Fades the screen out while the player drags and back in a while after the last accepted drag input.
class ReactOnDragCanvasScreenView : public MultiCanvasScreenView {
public:
    // Editor field.
    float m_showAfterFadeDelay = 1.0f;  // seconds of scaled time, minimum 0

    // Bound in the editor, for example to a drag event; the vector is not used.
    void HandleInput(Engine::Vector3 input);

    void OnDestroy() override;

private:
    void FinishDelay();

    Engine::Tween m_delayTween;
};

}  // namespace Game::Scripts::ScreenViews
