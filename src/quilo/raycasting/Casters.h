#pragma once
#include "engine/math/Vector3.h"
#include "quilo/raycasting/Caster.h"
#include "quilo/raycasting/CasterSettings.h"

namespace Quilo::Raycasting {

// The properties the three casters share over their settings record.
template <class Settings>
class SettingsCaster : public Caster {
public:
    float castDistance() const override { return m_settings.distance; }
    void SetCastDistance(float value) override { m_settings.distance = value; }
    Engine::Vector3 castOrigin() const override { return m_settings.from; }
    void SetCastOrigin(const Engine::Vector3& value) override { m_settings.from = value; }
    Engine::Vector3 castOriginWorldSpace() const override { return m_castOriginWorldSpace; }
    Engine::Vector3 castDirection() const override { return m_settings.direction; }
    void SetCastDirection(const Engine::Vector3& value) override { m_settings.direction = value; }
    Engine::Vector3 castDirectionWorldSpace() const override { return m_castDirectionWorldSpace; }
    int32_t maxHitCount() const override { return m_settings.maxHits; }

    // Editor fields.
    Settings m_settings;
    CasterGizmos m_gizmos;

protected:
    // Stores and answers the world origin and direction of this cast.
    void PlaceCast(const Engine::Matrix4x4& localToWorld) {
        m_castOriginWorldSpace = localToWorld.MultiplyPoint3x4(m_settings.from);
        m_castDirectionWorldSpace = localToWorld.MultiplyVector(m_settings.direction.Normalized());
    }

    Engine::Vector3 m_castOriginWorldSpace;
    Engine::Vector3 m_castDirectionWorldSpace;
};

class Raycaster : public SettingsCaster<RaycastSettings> {
protected:
    int32_t CastCommand(const Engine::Matrix4x4& localToWorld) override;
};

class SphereCaster : public SettingsCaster<SpherecastSettings> {
public:
    float castRadius() const { return m_settings.radius; }
    // Never below the physics default contact offset.
    void SetCastRadius(float value);

protected:
    int32_t CastCommand(const Engine::Matrix4x4& localToWorld) override;
};

// Sweeps a world-aligned box (not rotated with the caster) of half extents (x, y, (x + y) / 2).
class BoxCaster : public SettingsCaster<BoxcastSettings> {
protected:
    int32_t CastCommand(const Engine::Matrix4x4& localToWorld) override;
};

}  // namespace Quilo::Raycasting
