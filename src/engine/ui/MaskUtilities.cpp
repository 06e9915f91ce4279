/*
 * Supplies the geometry and the list of masks that clipping works from. Padding is taken off in
 * the rectangle's local space; the result is then tested against a screen point brought into that
 * space, or carried corner by corner through world space into the root canvas. MasksAbove is
 * independent of this and gathers masks by walking up the parents.
 */
#include "engine/ui/MaskUtilities.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"

namespace Engine::MaskUtilities {
namespace {
// A width from 0 to 100 with x = 10 and z = 20 becomes 10 to 80.
Rect Shrunk(const Rect& r, const Vector4& padding) {
    return Rect::MinMaxRect(r.XMin() + padding.x, r.YMin() + padding.y, r.XMax() - padding.z, r.YMax() - padding.w);
}

// The padded corners in world space, with the layout of rt and its ancestors brought up to date first.
std::array<Vector3, 4> WorldCorners(RectTransform& rt, const Vector4& padding) {
    // Called for its effect, with the result dropped: Rect() below must be read after the update.
    rt.WorldCorners();
    const Rect r = Shrunk(rt.Rect(), padding);
    std::array<Vector3, 4> corners{Vector3(r.XMin(), r.YMin(), 0.0f), Vector3(r.XMin(), r.YMax(), 0.0f),
                                   Vector3(r.XMax(), r.YMax(), 0.0f), Vector3(r.XMax(), r.YMin(), 0.0f)};
    for (auto& c : corners) c = rt.transform()->TransformPoint(c);
    return corners;
}
}  // namespace

bool RectContainsScreenPoint(RectTransform& rt, const Vector2& screenPoint, const Camera* /*eventCamera*/,
                             const Vector4& padding) {
    Vector2 local;
    return UI::ScreenPointToLocalPointInRectangle(&rt, screenPoint, local) && Shrunk(rt.Rect(), padding).Contains(local);
}

Rect CanvasRect(RectTransform& rt, const Vector4& padding) {
    auto corners = WorldCorners(rt, padding);
    const Canvas* canvas = rt.GetComponentInParent<Canvas>(true);
    // Without a canvas above, the corners stay in world space.
    const Transform* space = canvas ? const_cast<Canvas*>(canvas)->RootCanvas()->transform() : nullptr;
    // Infinite starting bounds let the first corner set them. A 100 by 100 square turned by 45
    // degrees gives a box about 141 wide.
    float xMin = INFINITY, yMin = INFINITY, xMax = -INFINITY, yMax = -INFINITY;
    for (auto c : corners) {
        if (space) c = space->InverseTransformPoint(c);
        xMin = std::min(xMin, c.x);
        yMin = std::min(yMin, c.y);
        xMax = std::max(xMax, c.x);
        yMax = std::max(yMax, c.y);
    }
    return Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

MaskChain MasksAbove(const GameObject* go) {
    MaskChain chain;
    for (; go; go = go->Parent()) {
        for (auto* mask : go->GetComponents<Mask>())
            if (mask->IsActiveAndEnabled()) chain.masks.push_back(mask);
        for (auto* mask : go->GetComponents<RectMask2D>())
            if (mask->IsActiveAndEnabled()) chain.rectMasks.push_back(mask);
        // Checked after collecting, so masks on the canvas's own object still count.
        if (auto* canvas = go->GetComponent<Canvas>(); canvas && canvas->OverrideSorting()) break;
    }
    return chain;
}

}  // namespace Engine::MaskUtilities
