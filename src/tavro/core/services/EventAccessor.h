#pragma once
#include <utility>

#include "tavro/core/SafeEvent.h"

namespace Tavro {

// The add and remove side of a static safe event, with a step that runs before every add (for example,
// making sure the agent that raises the event exists). Raising stays with the owner.
template <class Listener>
class EventAccessor {
public:
    using BeforeAdd = void (*)();

    explicit EventAccessor(SafeEvent<Listener>& e, BeforeAdd beforeAdd = nullptr) : m_event(e), m_beforeAdd(beforeAdd) {}

    EventAccessor& operator+=(Listener listener) {
        if (m_beforeAdd) m_beforeAdd();
        m_event += std::move(listener);
        return *this;
    }
    EventAccessor& operator-=(const Listener& listener) {
        m_event -= listener;
        return *this;
    }

private:
    SafeEvent<Listener>& m_event;
    BeforeAdd m_beforeAdd;
};

}  // namespace Tavro
