/*
 * Turns pointer angles around the object into a bounded rotation. The first press seeds the
 * angles, each drag applies the change since the previous angle, and the last release may start a
 * tween to the middle of the bounds. m_accumulatedAngle can run past the bounds during a drag,
 * while the drag sets m_rotation to its clamped copy. Drags and the tween both report through
 * RaiseChanged.
 */
#include "game/ui/UIRotatable.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"

namespace Game::Scripts::UI {

using Engine::Mathf;
using Engine::Vector2;
using Engine::Vector3;

namespace {

// The signed angle from up to the direction's x and y; positive counterclockwise.
float PointerAngle(const Vector3& direction) {
    return Vector2::SignedAngle(Vector2(0.0f, 1.0f), Vector2(direction.x, direction.y));
}

// Null stands for no canvas, another render mode or a canvas without a camera; DirectionTo and
// OnPointerDown then take their other branch.
Engine::Camera* CanvasCamera(const Engine::Canvas* canvas) {
    if (!canvas || canvas->GetRenderMode() != Engine::RenderMode::ScreenSpaceCamera) return nullptr;
    return canvas->WorldCamera();
}

}  // namespace

void UIRotatable::Awake() { m_canvas = GetComponentInParent<Engine::Canvas>(); }

void UIRotatable::OnDisable() { StopReturn(); }

bool UIRotatable::CameraCanvas() const { return CanvasCamera(m_canvas.Get()) != nullptr; }

Vector3 UIRotatable::DirectionTo(const Vector2& screenPosition) const {
    const Engine::Transform* t = transform();
    Vector3 point(screenPosition.x, screenPosition.y, 0.0f);
    if (Engine::Camera* camera = CanvasCamera(m_canvas.Get())) return camera->ScreenToWorldPoint(point) - t->Position();
    // Here the screen point is taken to be in the same space as the object's position. The
    // identity rotation keeps the wheel's own turn out of the measured angle.
    return Engine::Matrix4x4::TRS(t->Position(), Engine::Quaternion::Identity(), t->LossyScale())
        .Inverse()
        .MultiplyPoint3x4(point);
}

float UIRotatable::Normalized(float value) const {
    return Mathf::InverseLerp(m_rotationBounds.x, m_rotationBounds.y, value);
}

void UIRotatable::OnPointerDown(Engine::PointerEventData& eventData) {
    StopReturn();  // the finger holds the wheel where the return had brought it
    if (++m_touchCount > 1) return;  // further fingers only count

    float oldRotation = m_rotation;
    // The angle read back may be a full turn off the stored one; DeltaAngle treats 350 and -10 as
    // equal, so that alone shifts nothing.
    m_rotation = transform()->LocalEulerAngles().z;
    // Takes in what anything else turned the object by since the last press.
    m_accumulatedAngle = Mathf::Clamp(m_accumulatedAngle - Mathf::DeltaAngle(m_rotation, oldRotation),
                                      m_rotationBounds.x, m_rotationBounds.y);

    // Seeded so that each drag step is the pointer's angular movement.
    float pressAngle = PointerAngle(DirectionTo(eventData.position));
    // An unmoved pointer must give a zero step in OnDrag. Pressed at 40 with a rotation of 10, the
    // camera branch corrects by -30 and 40 - 30 matches the last angle of 10; the other branch
    // gets 40 + 40, matching 80.
    if (CameraCanvas()) {
        m_correctionAngle = m_rotation - pressAngle;
        m_lastAngle = m_rotation;
    } else {
        m_correctionAngle = pressAngle;
        m_lastAngle = 2.0f * pressAngle;
    }
    m_started.Raise();
}

void UIRotatable::OnDrag(Engine::PointerEventData& eventData) {
    if (m_touchCount <= 0) return;
    float corrected = PointerAngle(DirectionTo(eventData.position).Normalized()) + m_correctionAngle;
    // Previous minus current, the short way round: from 170 to -170 the step is -20, not 340, and
    // subtracting it raises the rotation by 20.
    float step = Mathf::DeltaAngle(corrected, m_lastAngle);
    m_lastAngle = corrected;
    if (step == 0.0f) return;

    m_accumulatedAngle -= step;  // unclamped: an overshoot past a bound is undone before the rotation moves back
    // With a maximum of 180, an accumulated 200 shows as 180 and stays there for the first 20
    // degrees back, though the steps are still reported.
    m_rotation = Mathf::Clamp(m_accumulatedAngle, m_rotationBounds.x, m_rotationBounds.y);
    if (m_rotateSelf) {
        Vector3 euler = transform()->LocalEulerAngles();
        transform()->SetLocalEulerAngles({euler.x, euler.y, m_rotation});
    }
    RaiseChanged(step);
}

void UIRotatable::OnPointerUp(Engine::PointerEventData& /*eventData*/) {
    if (--m_touchCount > 0) return;  // another pointer is still down

    // Drops any overshoot, so the return starts from a value within the bounds.
    m_accumulatedAngle = Mathf::Clamp(m_accumulatedAngle, m_rotationBounds.x, m_rotationBounds.y);
    if (m_returnToDefault) {
        float target = (m_rotationBounds.x + m_rotationBounds.y) / 2.0f;
        // Bounds of -90 and 90 give a target of 0; from 45 at 90 degrees per second the return
        // takes 0.5 s.
        float duration = m_returnTweenSpeedBased ? std::fabs(m_accumulatedAngle - target) / m_returnTimeOrSpeed
                                                 : m_returnTimeOrSpeed;
        m_returnToDefaultTween = Engine::Tweens::Virtual(m_accumulatedAngle, target, duration,
                                                         [this](float value) { ApplyReturnValue(value); })
                                     .SetRecyclable(true)
                                     .OnComplete([this] { m_returnToDefaultTween = {}; });
    }
    // Marks the release, not the end of the return, whose changes are still to come.
    m_ended.Raise();
}

void UIRotatable::ApplyReturnValue(float value) {
    float old = m_accumulatedAngle;
    // Both angles follow the tween, so a press that interrupts it carries on from the current
    // position.
    m_accumulatedAngle = value;
    m_rotation = value;
    Vector3 euler = transform()->LocalEulerAngles();
    transform()->SetLocalEulerAngles({euler.x, euler.y, value});
    RaiseChanged(old - value);
}

void UIRotatable::StopReturn() {
    if (m_returnToDefaultTween.IsActive()) m_returnToDefaultTween.Kill(false);
    m_returnToDefaultTween = {};
}

// Callers update m_rotation first, so listeners to the step already read the new value from
// rotation().
void UIRotatable::RaiseChanged(float step) {
    m_rotatedBy.Raise(step);
    m_rotationChanged.Raise(m_rotation);
    m_rotationChangedNormalized.Raise(Normalized(m_rotation));
}

}  // namespace Game::Scripts::UI
