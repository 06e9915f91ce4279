#pragma once
#include <string>

#include "engine/math/Vector2.h"

namespace Engine {

class RectTransform;
class Transform;

namespace UI {

// A new UI object with a RectTransform, under parent (keeping its local placement) or at the root. A parent
// that is already destroyed is not used: the object is made at the root and a warning is logged.
RectTransform* CreateObject(std::string name, Transform* parent = nullptr);
RectTransform* CreateObject(std::string name, RectTransform* parent);

// Where a screen point's ray (straight into the screen: world space under a screen-space canvas is screen
// pixels) meets the rectangle's plane, in the rectangle's own space. False when the ray runs along the plane.
// PENDING(Camera): screen-space-camera and world-space canvases need the canvas camera's ray.
bool ScreenPointToLocalPointInRectangle(RectTransform* rect, const Vector2& screenPoint, Vector2& localPoint);
// True when the screen point's ray meets the rectangle inside it.
bool RectangleContainsScreenPoint(RectTransform* rect, const Vector2& screenPoint);

}  // namespace UI
}  // namespace Engine
