#include "engine/ui/UI.h"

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

}  // namespace Engine::UI
