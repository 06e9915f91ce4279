/*
 * Declares one small interface per UI event, so a component takes just the events whose interfaces
 * it implements. ExecuteEvents finds receivers with a dynamic_cast to the interface and calls its
 * single method.
 */
#pragma once
#include "engine/ui/PointerEventData.h"

namespace Engine {

// Components implement these to receive UI events from the event system.
class IEventSystemHandler {
public:
    // Makes the interfaces polymorphic, which dynamic_cast from a component relies on.
    virtual ~IEventSystemHandler() = default;
};

// Virtual inheritance gives a component with several handler interfaces one shared
// IEventSystemHandler base.
class IPointerEnterHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IPointerDownHandler : public virtual IEventSystemHandler {
public:
    // The sender must pass real PointerEventData, because Handler::Call casts to it without a
    // check.
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IBeginDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
class ISelectHandler : public virtual IEventSystemHandler {
public:
    // Takes the base data, since a selection can change without any pointer.
    virtual void OnSelect(BaseEventData& eventData) = 0;
};
class IDeselectHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDeselect(BaseEventData& eventData) = 0;
};

}  // namespace Engine
