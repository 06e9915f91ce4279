#pragma once
#include "engine/math/Vector3.h"
#include "game/cameras/CameraBehaviour.h"

namespace Game::Scripts::Cameras {

// A damped follow behind (or in front of) the target, looking at it.
class SmoothFollowScript : public CameraBehaviour {
public:
    // After the behaviours and routines that move its target.
    static constexpr int kExecutionOrder = 100;

    // Editor fields.
    float distance = 3.0f;
    float height = 3.0f;
    float xValue = 0.0f;
    float damping = 5.0f;
    bool smoothRotation = true;
    bool followBehind = true;
    float rotationDamping = 10.0f;
    bool _clampYPos = false;
    float _clampYDownPos = 0.0f;
    bool _freezeZrot = false;
    Engine::Vector3 PosDelta;
    Engine::Vector3 RotDelta;
    Engine::Vector3 targetVector3;  // nothing reads it

    SmoothFollowScript& SetDistance(float value);
    SmoothFollowScript& SetHeight(float value);
    SmoothFollowScript& SetxValue(float value);
    SmoothFollowScript& SetRotDelta(const Engine::Vector3& value);
    SmoothFollowScript& SetPosDelta(const Engine::Vector3& value);
    SmoothFollowScript& FreezeZRot(bool value);
    // Also switches the clamp on.
    SmoothFollowScript& SetClampYPos(float downPos);

    void Awake() override;
    void LateUpdate() override;
};

}  // namespace Game::Scripts::Cameras
