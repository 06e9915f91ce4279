#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/math/Vector2.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystemHandlers.h"
#include "engine/ui/RectTransform.h"

namespace Game::Scripts::UI {

// Turns circular drags around the element into a rotation within bounds (an on-screen wheel or knob),
// optionally springing back to the middle of the bounds on release (a new press stops that). Angles in
// degrees; a counterclockwise drag raises the rotation and reports a negative step.
class UIRotatable : public Engine::Behaviour,
                    public Engine::IPointerDownHandler,
                    public Engine::IPointerUpHandler,
                    public Engine::IDragHandler {
public:
    bool m_rotateSelf = true;                             // editor: turn the object's own z while dragged
    Engine::Vector2 m_rotationBounds{-180.0f, 180.0f};    // editor: minimum, maximum
    bool m_returnToDefault = false;                       // editor
    bool m_returnTweenSpeedBased = false;                 // editor: m_returnTimeOrSpeed in degrees per second
    float m_returnTimeOrSpeed = 1.0f;                     // editor: seconds, or degrees per second
    Engine::Event<> m_started;                            // editor: the first pointer went down
    Engine::Event<> m_ended;                              // editor: the last pointer went up
    Engine::Event<float> m_rotatedBy;                     // editor: the step of a change
    Engine::Event<float> m_rotationChanged;               // editor: the new rotation
    Engine::Event<float> m_rotationChangedNormalized;     // editor: the new rotation within the bounds, 0..1

    Engine::RectTransform* rectTransform() const { return GetComponent<Engine::RectTransform>(); }
    float rotation() const { return m_rotation; }
    bool isRotating() const { return m_touchCount > 0; }

    void Awake() override;
    void OnDisable() override;
    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;

private:
    bool CameraCanvas() const;
    Engine::Vector3 DirectionTo(const Engine::Vector2& screenPosition) const;
    float Normalized(float value) const;
    void ApplyReturnValue(float value);
    void StopReturn();
    void RaiseChanged(float step);

    float m_rotation = 0.0f;
    Engine::Ref<Engine::Canvas> m_canvas;
    float m_correctionAngle = 0.0f;
    float m_lastAngle = 0.0f;
    float m_accumulatedAngle = 0.0f;
    int32_t m_touchCount = 0;
    Engine::Tween m_returnToDefaultTween;  // held only while it runs
};

}  // namespace Game::Scripts::UI
