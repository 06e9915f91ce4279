#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace Engine {
class VertexPath;
}
namespace Game::Scripts::Vehicles {
class PlayerController;
}

namespace Game::Scripts::Cameras {

class CameraController;
class DeathPathFollower;
class SmoothFollowScript;

// Turns the race camera into the crash camera once per crash: the scene binds EnterRagdollMode to the bike's
// crash and ExitRagdollMode to its respawn.
class RagdollCameraController : public Engine::Behaviour {
public:
    // Editor fields.
    Engine::Ref<CameraController> m_controller;
    Engine::Ref<Vehicles::PlayerController> m_playerController;
    Engine::VertexPath* m_path = nullptr;  // the level's road path
    Engine::Ref<DeathPathFollower> _deathPathFollower;
    Engine::Ref<SmoothFollowScript> m_smoothFollowScript;

    bool inRagdollMode() const { return m_inRagdollMode; }
    void EnterRagdollMode(const Engine::Vector3& velocity);
    // Only marks the mode.
    void EnterRagdollMode() { m_inRagdollMode = true; }
    void ExitRagdollMode() { m_inRagdollMode = false; }

private:
    bool m_inRagdollMode = false;
};

}  // namespace Game::Scripts::Cameras
