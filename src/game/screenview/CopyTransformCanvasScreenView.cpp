/*
 * Moves this screen's camera target relative to that of another screen when ScreenViewManager
 * reports a new top screen. The listener lives from OnEnable to OnDisable; the event is static and
 * can outlive this object, so the two must stay paired. Position and rotation are handled
 * separately, each by its own axis mask.
 */
#include "game/screenview/CopyTransformCanvasScreenView.h"

#include "engine/events/Action.h"
#include "game/screenview/ScreenViewManager.h"

namespace Game::Scripts::ScreenViews {
namespace {
using Listener = ScreenViewManager::ViewChangedEvent::Listener;
using Axis = CopyTransformCanvasScreenView::Axis;

// Axis indices 0, 1 and 2 test the bits of X, Y and Z. A mask of 5 (X and Z) gives 5 & 1 = 1, 5 &
// 2 = 0 and 5 & 4 = 4, so Y is left out.
bool Has(Axis mask, int axisIndex) { return (static_cast<int32_t>(mask) & (1 << axisIndex)) != 0; }

// Each axis in the mask takes source + offset; the others keep their value.
Engine::Vector3 Masked(Axis mask, Engine::Vector3 own, Engine::Vector3 source, Engine::Vector3 offset) {
    if (Has(mask, 0)) own.x = source.x + offset.x;
    if (Has(mask, 1)) own.y = source.y + offset.y;
    if (Has(mask, 2)) own.z = source.z + offset.z;
    return own;
}
}  // namespace

void CopyTransformCanvasScreenView::OnEnable() {
    ScreenViewManager::ViewChanged().Add(Listener::Bind(this, &CopyTransformCanvasScreenView::OnViewChanged));
}

void CopyTransformCanvasScreenView::OnDisable() {
    ScreenViewManager::ViewChanged().Remove(Listener::Bind(this, &CopyTransformCanvasScreenView::OnViewChanged));
}

void CopyTransformCanvasScreenView::OnViewChanged(ScreenView*, ScreenView* current) {
    // When this screen itself becomes the top one there is nothing to follow: copying its target
    // onto itself would add the offsets again on each return.
    if (!current || current == this) return;
    auto* source = current->target();
    auto* own = target();
    if (!source || !own) return;
    if (m_positionAxis == Axis::All)
        own->SetPosition(source->Position() + m_positionOffset);
    else if (m_positionAxis != Axis::None)
        own->SetPosition(Masked(m_positionAxis, own->Position(), source->Position(), m_positionOffset));
    // With all axes the offset is composed as a quaternion, applied in the source's frame. With
    // some axes the Euler angles are added one by one: for Y alone, own (10, 20, 0), source (0,
    // 90, 0) and offset (0, 5, 0) give (10, 95, 0).
    if (m_rotationAxis == Axis::All)
        own->SetRotation(source->Rotation() * m_rotationOffset);
    else if (m_rotationAxis != Axis::None)
        own->SetRotation(Engine::Quaternion::Euler(Masked(m_rotationAxis, own->Rotation().EulerAngles(),
                                                          source->Rotation().EulerAngles(),
                                                          m_rotationOffset.EulerAngles())));
}

}  // namespace Game::Scripts::ScreenViews
