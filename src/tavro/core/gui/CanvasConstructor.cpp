#include "tavro/core/gui/CanvasConstructor.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/StandaloneInputModule.h"
#include "engine/ui/UI.h"

namespace Tavro {

Engine::Canvas* CanvasConstructor::CreateCanvas(const std::string& nameObj, Engine::RenderMode renderMode,
                                                Engine::RectTransform*& rect) {
    rect = Engine::UI::CreateObject(nameObj);
    auto* go = rect->gameObject();
    auto* canvas = go->AddComponent<Engine::Canvas>();
    canvas->SetRenderMode(renderMode);
    go->AddComponent<Engine::GraphicRaycaster>();
    auto* scaler = go->AddComponent<Engine::CanvasScaler>();
    scaler->SetUiScaleMode(Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetScreenMatchMode(Engine::CanvasScaler::ScreenMatchMode::Expand);
    CreateEventSystemIfNotExist();
    return canvas;
}

Engine::RectTransform* CanvasConstructor::CreateCanvas(const std::string& nameObj, Engine::RenderMode renderMode,
                                                       int32_t sortingOrder) {
    Engine::RectTransform* rect = nullptr;
    CreateCanvas(nameObj, renderMode, rect)->SetSortingOrder(sortingOrder);
    return rect;
}

void CanvasConstructor::CreateEventSystemIfNotExist() {
    if (Engine::EventSystem::current()) return;
    auto* go = Engine::GameObject::Create("EventSystem");
    go->AddComponent<Engine::EventSystem>();
    go->AddComponent<Engine::StandaloneInputModule>()->SetForceModuleActive(true);
}

}  // namespace Tavro
