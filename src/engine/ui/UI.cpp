/*
 * Creates UI objects and maps screen points into rectangles. The hit test builds on the mapping,
 * so a missing or destroyed rectangle, or one seen edge-on, counts as not hit.
 */
#include "engine/ui/UI.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/io/Log.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

RectTransform* CreateObject(std::string name, Transform* parent) {
    auto* go = GameObject::Create(std::move(name));
    if (parent && !parent->IsAlive()) {
        // Parenting to a dying object would free the new one with it at the end of the frame.
        Log::Warning("UI object " + go->Name() + " created at the root: its parent is destroyed.");
        parent = nullptr;
    }
    if (parent) go->SetParent(parent->gameObject(), false);
    auto* rt = go->AddComponent<RectTransform>();
    rt->Refresh();
    return rt;
}

RectTransform* CreateObject(std::string name, RectTransform* parent) {
    return CreateObject(std::move(name), parent ? parent->transform() : static_cast<Transform*>(nullptr));
}

bool ScreenPointToLocalPointInRectangle(RectTransform* rect, const Vector2& screenPoint, Vector2& localPoint) {
    if (!rect || !rect->IsAlive()) return false;
    Transform* t = rect->transform();
    // The ray is moved into local space, where the rectangle's plane is simply z = 0. On a false
    // return localPoint is left untouched.
    Matrix4x4 toLocal = t->WorldToLocalMatrix();
    Vector3 origin = toLocal.MultiplyPoint3x4({screenPoint.x, screenPoint.y, 0.0f});
    Vector3 direction = toLocal.MultiplyVector({0.0f, 0.0f, 1.0f});
    if (std::fabs(direction.z) < 1e-6f) return false;
    // Solves z = 0 along the ray: origin (3, 4, -10) and direction (0.5, 0, 2) give 5, hence the
    // point (5.5, 4). A negative result is accepted too, so a plane on the near side still counts.
    float along = -origin.z / direction.z;
    localPoint = {origin.x + direction.x * along, origin.y + direction.y * along};
    return true;
}

bool RectangleContainsScreenPoint(RectTransform* rect, const Vector2& screenPoint) {
    Vector2 local;
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, local) && rect->Rect().Contains(local);
}

}  // namespace Engine::UI
