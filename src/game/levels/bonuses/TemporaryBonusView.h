#pragma once
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "game/levels/bonuses/BonusView.h"

namespace Engine {
class CanvasGroup;
class Image;
class RectTransform;
}  // namespace Engine

namespace Game::Scripts::Levels {

class TemporaryBonusConfig;

// A timer icon that flies from its spawn position to the magnet while its filler empties, in scaled time.
class TemporaryBonusView : public BonusView {
public:
    // Editor fields.
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    Engine::Ref<Engine::Image> _filler;
    Engine::Ref<Engine::RectTransform> _magnet;
    Engine::Ref<Engine::RectTransform> _rectTransformSelf;
    Engine::Vector2 _spawnPosition;  // anchored start position
    float _moveSpeed = 4.0f;
    float _startScale = 2.0f;
    float _defaultScale = 1.0f;
    float _scaleDuration = 0.5f;  // seconds
    float _alphaDuration = 0.5f;  // seconds

    // Starts the icon from the beginning, also while it runs.
    void Activate(const TemporaryBonusConfig& config);
    void RemoveView();
    bool IsAnimating() const { return _isAnimating; }

    void Update() override;

private:
    bool _isAnimating = false;
    float _duration = 0.0f;
    float _elapsedTime = 0.0f;
};

}  // namespace Game::Scripts::Levels
