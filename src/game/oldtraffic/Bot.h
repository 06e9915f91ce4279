#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/routines/Routine.h"
#include "engine/spline/VertexPath.h"

namespace Engine {
class AudioSource;
class BoxCollider;
class Collision;
class Light;
class PathHolder;
class Rigidbody;
class Transform;
}  // namespace Engine

namespace Game::Scripts::OldTraffic {

class Traffic;

// One car of the lane-list traffic: keeps its lane along the road path with its own speed, brakes for what is
// ahead, changes lanes along waypoints, crashes on contact and drives its lights. Speeds are km/h.
class Bot : public Engine::Behaviour {
public:
    static constexpr int kWaypointCount = 6;
    static constexpr float kDetectDistance = 15.0f;  // metres ahead of the forward box cast
    static constexpr int kIgnoredCrashLayer = 7;

    // Editor fields.
    Engine::Ref<Engine::Transform> FL, FR, BL, BR, rAxle;
    Engine::Ref<Engine::Light> RLight, LLight;
    Engine::Ref<Engine::AudioSource> audioSource;
    Engine::Ref<Traffic> traffic;

    Engine::PathDistance closestDistance{0.0f, -1};  // path distance and the next vertex index
    float speed = 0.0f;
    float backSize = 0.0f;   // metres from the car's origin to its rear
    float frontSize = 0.0f;  // metres from the car's origin to its front
    bool active = false;
    bool crash = false;
    bool changingLine = false;
    bool _isReverse = false;
    int32_t lerpCount = 0;  // the waypoint being headed to
    int32_t detectorLayers = 0;
    float line = 0.0f;
    float newLine = 0.0f;
    float needSpeed = 0.0f;
    float randSpeed = 0.0f;
    float avSpeed = 0.0f;
    float speedChange = 0.0f;
    float speedMultiplier = 3.6f;
    std::vector<float> lines;  // the traffic's lane values
    Engine::Vector3 rAxlePos;
    Engine::Vector3 direction;
    std::vector<Engine::Vector3> newLineDirLerp;  // lane-change waypoints

    // Takes the wheels and the rear axle from the children named "BotFL", "BotFR", "BotRL", "BotRR" and
    // "rAxleBot", as the editor does.
    void FillPartsFromChildren();

    void StartBot(float startDistance, float laneValue, float averageSpeed, Engine::PathHolder* roadPath,
                  bool reversed);
    void StopBot();
    void ChangeLine();
    void ChangeSpeed(bool timer);
    void Init(Traffic* owner) { traffic = owner; }

    Engine::PathHolder* path() const { return m_path.Get(); }
    Engine::Rigidbody* rigidbody() const { return m_rigidbody.Get(); }
    Engine::BoxCollider* boxCollider() const { return m_collider.Get(); }

    // The index of the lane value nearest to the value (an exact match when there is one); -1 without lanes.
    static int32_t NearestLaneIndex(const std::vector<float>& laneValues, float value);

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Engine::Collision& collision) override;

private:
    // The rigidbody, the box collider and the sizes; StartBot may come before the first frame.
    bool EnsureParts();
    void BotMove();
    void UpdateSpeed(float fixedDeltaTime);
    void UpdateDirection();
    void UpdateLights();
    bool SideIsClear(bool towardHigherLane) const;
    Engine::Vector3 LanePosition(float distance, float laneValue) const;
    Engine::Vector3 LanePositionAtVertex(int32_t vertex, float laneValue) const;
    Engine::Routine SpeedChangeAfterDelay();
    Engine::Routine ClearCrashAfter(int32_t seconds);

    Engine::Ref<Engine::Rigidbody> m_rigidbody;
    Engine::Ref<Engine::BoxCollider> m_collider;
    Engine::Ref<Engine::PathHolder> m_path;
    Engine::RoutineHandle m_speedTimer;
    bool m_partsReady = false;
    bool m_partsMissingLogged = false;
};

}  // namespace Game::Scripts::OldTraffic
