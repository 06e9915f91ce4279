#pragma once
#include <typeinfo>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventSystemHandlers.h"

namespace Engine::ExecuteEvents {

// Handler<T>::Call delivers an event to one handler of interface T.
template <class T>
struct Handler;

#define ENGINE_UI_HANDLER(Interface, Method, Data)                                            \
    template <>                                                                               \
    struct Handler<Interface> {                                                               \
        static void Call(Interface& h, BaseEventData& d) { h.Method(static_cast<Data&>(d)); } \
    };
ENGINE_UI_HANDLER(IPointerEnterHandler, OnPointerEnter, PointerEventData)
ENGINE_UI_HANDLER(IPointerExitHandler, OnPointerExit, PointerEventData)
ENGINE_UI_HANDLER(IPointerDownHandler, OnPointerDown, PointerEventData)
ENGINE_UI_HANDLER(IPointerUpHandler, OnPointerUp, PointerEventData)
ENGINE_UI_HANDLER(IPointerClickHandler, OnPointerClick, PointerEventData)
ENGINE_UI_HANDLER(IInitializePotentialDragHandler, OnInitializePotentialDrag, PointerEventData)
ENGINE_UI_HANDLER(IBeginDragHandler, OnBeginDrag, PointerEventData)
ENGINE_UI_HANDLER(IDragHandler, OnDrag, PointerEventData)
ENGINE_UI_HANDLER(IEndDragHandler, OnEndDrag, PointerEventData)
ENGINE_UI_HANDLER(IDropHandler, OnDrop, PointerEventData)
ENGINE_UI_HANDLER(IScrollHandler, OnScroll, PointerEventData)
ENGINE_UI_HANDLER(IUpdateSelectedHandler, OnUpdateSelected, BaseEventData)
ENGINE_UI_HANDLER(ISelectHandler, OnSelect, BaseEventData)
ENGINE_UI_HANDLER(IDeselectHandler, OnDeselect, BaseEventData)
ENGINE_UI_HANDLER(IMoveHandler, OnMove, AxisEventData)
ENGINE_UI_HANDLER(ISubmitHandler, OnSubmit, BaseEventData)
ENGINE_UI_HANDLER(ICancelHandler, OnCancel, BaseEventData)
#undef ENGINE_UI_HANDLER

namespace detail {
// Behaviours take events only while active and enabled; other components always.
bool ShouldSend(const Component* c);
void ReportFailure(const char* what, const Component* c);
}  // namespace detail

// The components of target that take events of interface T, in component order.
template <class T>
void GetEventList(const GameObject* target, std::vector<T*>& out) {
    out.clear();
    if (!IsAlive(target) || !target->ActiveInHierarchy()) return;
    for (auto& c : target->Components())
        if (c->IsAlive())
            if (auto* h = dynamic_cast<T*>(c.get()); h && detail::ShouldSend(c.get())) out.push_back(h);
}

template <class T>
bool CanHandleEvent(const GameObject* go) {
    if (!IsAlive(go) || !go->ActiveInHierarchy()) return false;
    for (auto& c : go->Components())
        if (c->IsAlive() && dynamic_cast<T*>(c.get()) && detail::ShouldSend(c.get())) return true;
    return false;
}

// Sends the event to every handler of T on target (not its parents); a handler that throws is logged and the
// others still run. True when target had a handler.
template <class T, class F>
bool Execute(GameObject* target, BaseEventData& eventData, F&& call) {
    std::vector<T*> handlers;
    GetEventList<T>(target, handlers);
    if (handlers.empty()) return false;
    std::vector<Ref<Component>> alive;  // a handler may destroy the ones after it
    alive.reserve(handlers.size());
    for (T* h : handlers) alive.emplace_back(dynamic_cast<Component*>(h));
    for (size_t i = 0; i < handlers.size(); ++i) {
        if (!alive[i]) continue;
        try {
            call(*handlers[i], eventData);
        } catch (...) {
            detail::ReportFailure(typeid(T).name(), alive[i].Get());
        }
    }
    return true;
}
template <class T>
bool Execute(GameObject* target, BaseEventData& eventData) {
    return Execute<T>(target, eventData, &Handler<T>::Call);
}

// The nearest object from root up its parents that takes events of T, or null.
template <class T>
GameObject* GetEventHandler(GameObject* root) {
    for (GameObject* go = IsAlive(root) ? root : nullptr; go; go = go->Parent())
        if (CanHandleEvent<T>(go)) return go;
    return nullptr;
}

// Sends the event to the nearest object from root upwards that takes it; returns that object, or null.
template <class T>
GameObject* ExecuteHierarchy(GameObject* root, BaseEventData& eventData) {
    GameObject* target = GetEventHandler<T>(root);
    if (target) Execute<T>(target, eventData);
    return target;
}

}  // namespace Engine::ExecuteEvents
