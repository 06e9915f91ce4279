/*
 * Creates the persistent service object and its canvas on demand and places template instances
 * below them. canvas() goes through Container(), so asking for the canvas first makes both.
 * Instantiate and InstantiateUI share InstantiateUnder and differ in the parent and in the
 * optional move to the front of the siblings.
 */
#include "tavro/core/services/ServiceContainer.h"

#include "engine/core/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "tavro/core/gui/CanvasConstructor.h"

namespace Tavro {

Engine::GameObject* ServiceContainer::Container() {
    if (!container) {
        auto* go = Engine::GameObject::Create(kContainerName);
        // Keeps the object through scene changes, and with it everything parented below, the
        // service canvas included.
        Engine::Object::DontDestroyOnLoad(go);
        container = go;
    }
    return container.Get();
}

Engine::Transform* ServiceContainer::canvas() {
    if (!canvas_container) {
        auto* root = Container();
        auto* rect = CanvasConstructor::CreateCanvas(kCanvasName, Engine::RenderMode::ScreenSpaceOverlay,
                                                     kCanvasSortingOrder);
        auto* go = rect->gameObject();
        go->SetParent(root, false);
        canvas_container = go->transform();
    }
    return canvas_container.Get();
}

Engine::GameObject* ServiceContainer::InstantiateUnder(const Engine::Template& tpl, Engine::GameObject* parent) {
    // Parented before any Awake of the instance runs.
    Engine::Application::BuildScope scope;
    Engine::GameObject* go = tpl.Instantiate();
    if (go) go->SetParent(parent, false);
    return go;
}

Engine::GameObject* ServiceContainer::Instantiate(const Engine::Template& tpl) {
    return InstantiateUnder(tpl, Container());
}

Engine::GameObject* ServiceContainer::InstantiateUI(const Engine::Template& tpl, bool add_beginning) {
    Engine::GameObject* go = InstantiateUnder(tpl, canvas()->gameObject());
    if (go && add_beginning) go->SetSiblingIndex(0);
    return go;
}

bool ServiceContainer::IsContainer(const Engine::Object* obj) {
    // Compares identity only: null, a child of the container or a container not yet made gives
    // false, and the question itself never creates one.
    return obj && container && obj == static_cast<const Engine::Object*>(container.Get());
}

}  // namespace Tavro
