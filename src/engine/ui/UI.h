#pragma once
#include <string>

namespace Engine {

class RectTransform;
class Transform;

namespace UI {

// A new UI object with a RectTransform, under parent (keeping its local placement) or at the root. A parent
// that is already destroyed is not used: the object is made at the root and a warning is logged.
RectTransform* CreateObject(std::string name, Transform* parent = nullptr);
RectTransform* CreateObject(std::string name, RectTransform* parent);

}  // namespace UI
}  // namespace Engine
