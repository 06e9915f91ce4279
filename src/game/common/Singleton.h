#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Game {

// One registered instance per concrete type: the first live instance registers itself when it is created and
// unregisters when it is destroyed. A later instance is not registered and destroys itself.
template <class T>
class Singleton : public Engine::Behaviour {
public:
    // Null once the registered instance is destroyed.
    static T* Instance() { return s_instance.Get(); }
    static bool HasInstance() { return static_cast<bool>(s_instance); }

    void Awake() override {
        if (!HasInstance()) {
            s_instance = static_cast<T*>(this);
            OnInstanceAssigned();
        } else if (s_instance.Get() != this) {
            Engine::Object::Destroy(this);
        }
    }
    void OnDestroy() override {
        if (s_instance.Raw() != static_cast<T*>(this)) return;
        s_instance.Reset();
        OnInstanceDestroyed();
    }

protected:
    virtual void OnInstanceAssigned() {}
    virtual void OnInstanceDestroyed() {}

private:
    static inline Engine::Ref<T> s_instance;
};

}  // namespace Game
