/*
 * Moves the target along the path each frame, then tests the listed boxes and logs the fraction
 * when none of them touches a foreign collider. Update does the moving and calls Overlaps box by
 * box, stopping at the first one that is blocked. Nothing happens until playing is switched on and
 * a path with a positive length and a target are set.
 */
#include "game/traffic/DebugTrafficPosition.h"

#include <span>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/io/Log.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/spline/VertexPath.h"
#include "game/utils/NumberFormat.h"

namespace Game::Scripts::Traffic {

void DebugTrafficPosition::Update() {
    if (!_isPlaying || !_path) return;
    Engine::Transform* target = _target.Get();
    const float length = _path->Length();
    if (!target || length <= 0.0f) return;

    // Dividing by the length turns metres into a fraction: 20 m/s for 0.1 s on a 1000 m path adds
    // 0.002. Repeat brings 1.001 back to 0.001.
    _t = Engine::Mathf::Repeat(_t + _speed * Engine::Time::DeltaTime() / length, 1.0f);
    const Engine::Vector3 position = _path->GetPointAtDistance(_t * length);
    target->SetPosition(position);
    target->LookAt(_path->GetPointAtDistance((_t + _nextPositionRotationStep) * length));

    // With no boxes listed this stays true, so the fraction is logged each frame.
    bool free = true;
    for (const auto& ref : _boxColliders)
        if (const Engine::BoxCollider* box = ref.Get(); box && Overlaps(*box)) {
            free = false;
            break;
        }
    if (free) Engine::Log::Info(Utils::FormatNumber("{0}", _t), this);
    _distance = _path->GetClosestDistanceAlongPath(target->Position()).distance;
}

bool DebugTrafficPosition::Overlaps(const Engine::BoxCollider& box) {
    const Engine::Transform* frame = box.transform();
    const Engine::Vector3 scale = frame->LossyScale();
    const Engine::Vector3 size = box.Size();
    const Engine::Vector3 halfExtents(size.x * scale.x * 0.5f, size.y * scale.y * 0.5f, size.z * scale.z * 0.5f);
    // Room for every own box and one more collider.
    m_hits.resize(_boxColliders.size() + 1);
    // A sweep of length 0 reports exactly the colliders the box overlaps.
    const int32_t count = Engine::Physics::BoxCastNonAlloc(frame->TransformPoint(box.Center()), halfExtents,
                                                           Engine::Vector3::Forward(), std::span(m_hits),
                                                           frame->Rotation(), 0.0f, Engine::Physics::kAllLayers);
    // Two own boxes give a buffer of three hits, so they cannot crowd out a foreign one.
    for (int32_t i = 0; i < count; ++i) {
        const Engine::Collider* hit = m_hits[static_cast<size_t>(i)].collider.Raw();
        bool own = false;
        for (const auto& ref : _boxColliders) own = own || ref.Raw() == hit;
        if (!own) return true;
    }
    return false;
}

}  // namespace Game::Scripts::Traffic
