#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class GameObject;
}

namespace Game::Scripts::Cameras {

class FollowerCameraPoint;

// Switches objects (such as mirror cameras) on and off when its camera point becomes the active one.
class MirrorCameraSwitcher : public Engine::Behaviour {
public:
    // Editor fields.
    std::vector<Engine::Ref<Engine::GameObject>> _toEnable;
    std::vector<Engine::Ref<Engine::GameObject>> _toDisable;
    Engine::Ref<FollowerCameraPoint> _followerCameraPoint;

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnPointActivated();

    Engine::Ref<FollowerCameraPoint> m_listened;
};

}  // namespace Game::Scripts::Cameras
