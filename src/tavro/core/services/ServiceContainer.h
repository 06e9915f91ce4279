#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"

namespace Tavro {

// The persistent scene object "ServiceContainer" that carries the framework's service agents, and the
// service canvas "ServiceCanvas" below it for their interface. Both are made on first need; a destroyed one
// counts as missing. Main thread only.
// The canvas is a screen-space overlay with sorting order 32766, so service interface draws above every scene
// canvas.
class ServiceContainer {
public:
    static constexpr const char* kContainerName = "ServiceContainer";
    static constexpr const char* kCanvasName = "ServiceCanvas";
    static constexpr int kCanvasSortingOrder = 32766;

    static Engine::GameObject* Container();
    static Engine::Transform* canvas();

    template <class T>
    static T* AddComponent() {
        return Container()->AddComponent<T>();
    }
    template <class T>
    static T* AddComponentUI() {
        return canvas()->gameObject()->AddComponent<T>();
    }

    // The template's instance as the container's child, keeping the template's local placement.
    static Engine::GameObject* Instantiate(const Engine::Template& tpl);
    // The template's instance as the canvas's child; first among its siblings when add_beginning, so that it
    // draws below the other service interface.
    static Engine::GameObject* InstantiateUI(const Engine::Template& tpl, bool add_beginning = false);

    // True when obj is the live container object itself.
    static bool IsContainer(const Engine::Object* obj);

private:
    static Engine::GameObject* InstantiateUnder(const Engine::Template& tpl, Engine::GameObject* parent);

    static inline Engine::Ref<Engine::GameObject> container;
    static inline Engine::Ref<Engine::Transform> canvas_container;
};

}  // namespace Tavro
