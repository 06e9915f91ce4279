#pragma once
#include <vector>

namespace Engine {

class Behaviour;
class GameObject;
class ILayoutController;
class ILayoutElement;

// What the layout components tell the per-frame pass (engine only).
namespace LayoutRebuilderInternal {

// An enabled layout controller whose inputs the pass watches; the pass drops it once destroyed.
void Track(Behaviour* controller);
void Untrack(Behaviour* controller);

// The object's layout elements and controllers that are not disabled behaviours, in component order. While a
// layout is rebuilt (no components come or go, none is enabled or disabled) they are looked up once per object.
struct LayoutComponents {
    std::vector<ILayoutElement*> elements;
    std::vector<ILayoutController*> controllers;
    bool hasGroup = false;
};
void CollectComponents(const GameObject* go, LayoutComponents& out);
// The list looked up during the current rebuild; nullptr outside one.
const LayoutComponents* CachedComponentsOf(const GameObject* go);
// The cached list, else a fresh one in local (so a nested look-up cannot overwrite what the caller reads).
inline const LayoutComponents& ComponentsOf(const GameObject* go, LayoutComponents& local) {
    if (const LayoutComponents* cached = CachedComponentsOf(go)) return *cached;
    CollectComponents(go, local);
    return local;
}

}  // namespace LayoutRebuilderInternal
}  // namespace Engine
