/*
 * Hands the camera to the smooth-follow behaviour when a crash starts, aims it at the path
 * follower and sets that follower going. A mode flag blocks repeats until ExitRagdollMode clears
 * it.
 */
#include "game/cameras/RagdollCameraController.h"

#include "engine/core/Assert.h"
#include "engine/core/Transform.h"
#include "game/cameras/CameraController.h"
#include "game/cameras/DeathPathFollower.h"
#include "game/cameras/SmoothFollowScript.h"
#include "game/vehicles/PlayerController.h"

namespace Game::Scripts::Cameras {

void RagdollCameraController::EnterRagdollMode(const Engine::Vector3& /*velocity*/) {
    // The overload without a velocity sets the same flag, so a call after it stops here too.
    if (m_inRagdollMode) return;
    m_inRagdollMode = true;
    auto* controller = m_controller.Get();
    auto* follow = m_smoothFollowScript.Get();
    auto* follower = _deathPathFollower.Get();
    ENGINE_ASSERT(controller && follow && follower, "RagdollCameraController needs its camera controller, follow script and path follower");
    if (!controller || !follow || !follower) return;
    controller->SetCameraBehaviour(follow);
    follow->SetTarget(follower->transform());
    auto* player = m_playerController.Get();
    // Without a player controller the follower starts with a null vehicle.
    follower->StartFollow(player ? player->vehicle() : nullptr);
}

}  // namespace Game::Scripts::Cameras
