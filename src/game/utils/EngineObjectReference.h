#pragma once
#include <optional>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace Game::Scripts::Utils {

// An editor-set reference to an engine object. EngineObjectReference<> is the untyped holder;
// EngineObjectReference<T> reads the object as T, usually an interface its component implements.
template <class T = Engine::Object>
class EngineObjectReference;

template <>
class EngineObjectReference<Engine::Object> {
public:
    EngineObjectReference() = default;
    explicit EngineObjectReference(Engine::Object* target) : m_referenceObject(target) {}
    virtual ~EngineObjectReference() = default;
    EngineObjectReference(const EngineObjectReference&) = default;
    EngineObjectReference& operator=(const EngineObjectReference&) = default;

    // Null once the object is destroyed.
    Engine::Object* Object() const { return m_referenceObject.Get(); }
    void SetObject(Engine::Object* target) { m_referenceObject = target; }

    // A live object is referenced.
    virtual bool IsValid() const { return m_referenceObject.Get() != nullptr; }
    virtual bool IsTypeMatched() const { return true; }
    virtual std::type_index ReferenceType() const { return typeid(Engine::Object); }
    // The run-time type of the referenced object; none when no live object is referenced.
    virtual std::optional<std::type_index> ActualType() const {
        const Engine::Object* target = m_referenceObject.Get();
        if (!target) return std::nullopt;
        return std::type_index(typeid(*target));
    }

private:
    Engine::Ref<Engine::Object> m_referenceObject;
};

template <class T>
class EngineObjectReference : public EngineObjectReference<Engine::Object> {
public:
    using EngineObjectReference<Engine::Object>::EngineObjectReference;

    // The object as T; null when nothing live is referenced or the object is not a T.
    T* TypedObject() const { return dynamic_cast<T*>(Object()); }
    // Keeps the value only when it is an engine object.
    void SetTypedObject(T* value) {
        if constexpr (std::is_base_of_v<Engine::Object, T>)
            SetObject(value);
        else
            SetObject(dynamic_cast<Engine::Object*>(value));
    }

    bool IsValid() const override { return EngineObjectReference<Engine::Object>::IsValid() && IsTypeMatched(); }
    bool IsTypeMatched() const override { return TypedObject() != nullptr; }
    std::type_index ReferenceType() const override { return typeid(T); }
};

}  // namespace Game::Scripts::Utils
