#pragma once
#include "engine/math/Color.h"
#include "quilo/raycasting2d/Caster2D.h"
#include "quilo/raycasting2d/Caster2DSettings.h"

namespace Quilo::Raycasting2D {

// Editor-only drawing settings; nothing in the running game reads them.
struct Caster2DGizmos {
    bool m_drawUnselected = false;
    Engine::Color m_gizmoRayColor{1.0f, 0.0f, 0.0f, 1.0f};
    Engine::Color m_gizmoContactColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    float m_gizmoContactSize = 0.01f;  // at least 0.01
};

// The properties both casters share over their settings record.
template <class Settings>
class SettingsCaster2D : public Caster2D {
public:
    Engine::Vector2 direction() const override { return m_settings.direction; }
    // Stored as a unit vector, or zero when too short to normalise.
    void SetDirection(const Engine::Vector2& value) override { m_settings.direction = value.Normalized(); }
    float distance() const override { return m_settings.distance; }
    void SetDistance(float value) override { m_settings.distance = value > 0.0f ? value : 0.0f; }
    int32_t maxHitCount() const override { return m_settings.maxHits; }

    // Editor fields.
    Settings m_settings;
    Caster2DGizmos m_gizmos;

protected:
    void PlaceCast(const Engine::Matrix4x4& castMatrix, Engine::Vector2& origin, Engine::Vector2& worldDirection) const {
        const Engine::Vector3 o = castMatrix.MultiplyPoint3x4(m_settings.from);
        const Engine::Vector2 d = m_settings.direction.Normalized();
        const Engine::Vector3 w = castMatrix.MultiplyVector({d.x, d.y, 0.0f});
        origin = {o.x, o.y};
        worldDirection = {w.x, w.y};
    }
};

class Raycaster2D : public SettingsCaster2D<Raycast2DSettings> {
protected:
    int32_t CastCommand(const Engine::Matrix4x4& castMatrix) override;
};

class Circlecaster2D : public SettingsCaster2D<Circlecast2DSettings> {
protected:
    int32_t CastCommand(const Engine::Matrix4x4& castMatrix) override;
};

}  // namespace Quilo::Raycasting2D
