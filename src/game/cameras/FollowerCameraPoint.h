#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/events/Event.h"
#include "engine/math/Vector3.h"

namespace Game::Scripts::Cameras {

// Which of a point's values replace the follower camera's own.
enum class CameraPointOverrides : int32_t {
    None = 0,
    MaxDistance = 1,
    IgnoreXRotation = 2,
    IgnoreZRotation = 4,
    IgnoreYRotation = 8,
};

constexpr CameraPointOverrides operator|(CameraPointOverrides a, CameraPointOverrides b) {
    return static_cast<CameraPointOverrides>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr bool HasFlag(CameraPointOverrides set, CameraPointOverrides flag) {
    return (static_cast<int32_t>(set) & static_cast<int32_t>(flag)) != 0;
}

// A camera point's own offsets and the overrides it applies to the follower camera that takes it.
class FollowerCameraPoint : public Engine::Behaviour {
public:
    // Editor fields.
    Engine::Vector3 m_positionOffset;
    Engine::Vector3 m_angularOffset;  // degrees
    CameraPointOverrides m_overrides = CameraPointOverrides::None;
    float m_maxDistance = -1.0f;
    bool m_ignoreXRotation = false;
    bool m_ignoreYRotation = false;
    bool m_ignoreZRotation = false;
    bool m_drawGizmos = true;  // editor aid
    Engine::Event<> OnPointActivated;

    Engine::Vector3 positionOffset() const { return m_positionOffset; }
    Engine::Vector3 angularOffset() const { return m_angularOffset; }
    CameraPointOverrides overrides() const { return m_overrides; }
    float maxDistance() const { return m_maxDistance; }
    bool ignoreXRotation() const { return m_ignoreXRotation; }
    bool ignoreYRotation() const { return m_ignoreYRotation; }
    bool ignoreZRotation() const { return m_ignoreZRotation; }
    bool drawGizmos() const { return m_drawGizmos; }
};

}  // namespace Game::Scripts::Cameras
