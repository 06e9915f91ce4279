/*
 * Keeps the Euler speed and the quaternion built from it in step through SetSpeed, which Awake
 * reruns so that Update multiplies by a current value.
 */
#include "tavro/core/screen/EndlessRotation.h"

#include "engine/core/Transform.h"

namespace Tavro {

void EndlessRotation::SetSpeed(const Engine::Vector3& value) {
    current_speed = value;
    rotate_per_frame = Engine::Quaternion::Euler(value);
}

void EndlessRotation::Awake() { SetSpeed(current_speed); }

void EndlessRotation::Update() { transform()->SetLocalRotation(transform()->LocalRotation() * rotate_per_frame); }

}  // namespace Tavro
