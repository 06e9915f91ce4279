#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Game {

// One registered instance per concrete type: the first live instance registers itself when it is created and
// unregisters when it is destroyed. A later instance is not registered and destroys itself, unless the
// registered one is already being destroyed this frame: then the later one takes its place.
template <class T>
class Singleton : public Engine::Behaviour {
public:
    // Null once the registered instance is destroyed.
    static T* Instance() { return s_instance.Get(); }
    static bool HasInstance() { return static_cast<bool>(s_instance); }

    void Awake() override {
        if (!HasInstance() || GoingAway(*s_instance.Get())) {
            s_instance = static_cast<T*>(this);
            m_assigned = true;
            OnInstanceAssigned();
        } else if (s_instance.Get() != this) {
            Engine::Object::Destroy(this);
        }
    }
    void OnDestroy() override {
        if (!m_assigned) return;
        // An instance replaced while it was going away leaves its successor registered.
        if (s_instance.Raw() == static_cast<T*>(this)) s_instance.Reset();
        OnInstanceDestroyed();
    }

protected:
    virtual void OnInstanceAssigned() {}
    virtual void OnInstanceDestroyed() {}

private:
    // Destroyed at the end of this frame, with its object or an ancestor of it.
    static bool GoingAway(const Singleton& instance) {
        if (instance.IsDestroyPending()) return true;
        for (const Engine::GameObject* go = instance.gameObject(); go; go = go->Parent())
            if (go->IsDestroyPending()) return true;
        return false;
    }

    static inline Engine::Ref<T> s_instance;
    bool m_assigned = false;
};

}  // namespace Game
