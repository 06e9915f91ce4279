/*
 * Sways a transform by chaining tweens: NextCycle picks a tilt, RotateTo plays it, and its
 * completion starts the next cycle while the component is active. One tween handle is shared, so a
 * new rotation replaces the one running. Disabling swaps the cycle for a single return to the
 * rotation stored in Awake.
 */
#include "game/cameras/SimpleCameraShake.h"

#include <memory>

#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/tween/Tweens.h"

namespace Game::Scripts::Cameras {

void SimpleCameraShake::Awake() {
    if (auto* view = m_cameraTransform.Get()) m_defaultRotation = view->LocalRotation();
}

void SimpleCameraShake::OnEnable() { NextCycle(); }

void SimpleCameraShake::OnDisable() {
    m_rotateTween.Kill();
    RotateTo(m_defaultRotation, m_animationTime, Engine::Ease::OutQuad);
}

// The completion callback holds a raw this, so the tween must not outlive the component.
void SimpleCameraShake::OnDestroy() { m_rotateTween.Kill(); }

void SimpleCameraShake::NextCycle() {
    Engine::Random& random = Engine::Random::Global();
    Engine::Vector2 point = random.InsideUnitCircle();
    // Flips a point that leans towards the previous one, so the sway changes sides: after (1, 0),
    // a drawn (0.3, 0.4) becomes (-0.3, -0.4), then (-0.6, -0.8) once normalized.
    if (Engine::Vector2::Dot(point, m_currentPointOnCircle) > 0.0f) point = -point;
    point = point.Normalized();
    m_currentPointOnCircle = point;
    const Engine::Quaternion target =
        Engine::Quaternion::Euler(point.x * m_maxShakeAngle.x, point.y * m_maxShakeAngle.y, 0.0f);
    RotateTo(target, random.Range(m_shakeTimings.x, m_shakeTimings.y), Engine::Ease::InOutSine);
    m_rotateTween.OnComplete([this] {
        if (IsActiveAndEnabled()) NextCycle();
    });
}

// Along the shortest arc from the rotation the tween starts with.
void SimpleCameraShake::RotateTo(const Engine::Quaternion& rotation, float duration, Engine::Ease ease) {
    m_rotateTween.Kill();
    Engine::Ref<Engine::Transform> view = m_cameraTransform;
    if (!view) return;
    // Shared by both callbacks, so the update blends from the rotation that OnStart reads again.
    auto from = std::make_shared<Engine::Quaternion>(view->LocalRotation());
    m_rotateTween = Engine::Tweens::Virtual(0.0f, 1.0f, duration,
                                            [view, from, rotation](float t) {
                                                if (view) view->SetLocalRotation(Engine::Quaternion::Slerp(*from, rotation, t));
                                            })
                        .SetEase(ease)
                        .OnStart([view, from] {
                            if (view) *from = view->LocalRotation();
                        });
}

}  // namespace Game::Scripts::Cameras
