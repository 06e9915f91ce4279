#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventSystemHandlers.h"

namespace Engine {
class Image;
class Sprite;
}  // namespace Engine

namespace Game::Scripts::Levels {

class LevelController;

// Toggles the active player's close headlights, showing the matching sprite.
class HeadlightButton : public Engine::Behaviour, public Engine::IPointerClickHandler {
public:
    // Editor fields.
    Engine::Ref<Engine::Image> _image;
    Engine::Ref<Engine::Sprite> _spriteEnabled;
    Engine::Ref<Engine::Sprite> _spriteDisabled;

    bool IsPressed() const { return _isPressed; }
    void OnClick();

    void OnPointerClick(Engine::PointerEventData& eventData) override;
    void Start() override;

private:
    bool _isPressed = false;
    Engine::Ref<LevelController> m_levelController;
};

}  // namespace Game::Scripts::Levels
