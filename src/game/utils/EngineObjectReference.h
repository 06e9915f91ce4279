#pragma once
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace Game::Scripts::Utils {

// An editor-set reference to any engine object, read as the interface T.
template <class T>
class EngineObjectReference {
public:
    EngineObjectReference() = default;
    explicit EngineObjectReference(Engine::Object* target) : m_object(target) {}

    Engine::Object* Object() const { return m_object.Get(); }
    void SetObject(Engine::Object* target) { m_object = target; }
    // The object as T, or null when unset, destroyed or of another type.
    T* TypedObject() const { return dynamic_cast<T*>(m_object.Get()); }
    bool IsValid() const { return TypedObject() != nullptr; }

private:
    Engine::Ref<Engine::Object> m_object;
};

}  // namespace Game::Scripts::Utils
