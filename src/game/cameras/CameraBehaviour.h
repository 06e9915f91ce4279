#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Camera;
class Transform;
}  // namespace Engine

namespace Game::Scripts::Cameras {

// One way of driving the race camera; CameraController keeps exactly one of them enabled.
class CameraBehaviour : public Engine::Behaviour {
public:
    Engine::Camera* camera() const { return m_camera.Get(); }
    Engine::Transform* target() const { return m_target.Get(); }

    virtual void SetCamera(Engine::Camera* camera);
    virtual void SetTarget(Engine::Transform* target);

protected:
    Engine::Ref<Engine::Camera> m_camera;
    Engine::Ref<Engine::Transform> m_target;
};

}  // namespace Game::Scripts::Cameras
