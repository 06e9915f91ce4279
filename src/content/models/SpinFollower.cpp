/*
 * Copies the source's local rotation every late update, and without a source leaves its own
 * unchanged.
 */
#include "content/models/SpinFollower.h"

#include "engine/core/Transform.h"

namespace Content::Models {

void SpinFollower::LateUpdate() {
    if (auto* source = m_source.Get()) transform()->SetLocalRotation(source->LocalRotation());
}

}  // namespace Content::Models
