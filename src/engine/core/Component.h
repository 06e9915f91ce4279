/*
 * Gives a component access to the object it sits on. Component lookups, the tag and, once
 * attached, the name are answered by the owning GameObject through a plain back-pointer, and the
 * templates only forward to it. GameObject owns the component and sets that pointer while
 * attaching it.
 */
#pragma once
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

class GameObject;
class Transform;

class Component : public Object {
public:
    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& Name() const override;
    void SetName(std::string name) override;

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    // Needs an attached component: the owner is used without a null check, whereas Name() and
    // transform() also work before attachment.
    const std::string& Tag() const;
    bool CompareTag(const std::string& tag) const;

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Application;
    // Still null while the component's constructor runs, since AddComponent builds the component
    // first and attaches it afterwards.
    GameObject* gameObject_ = nullptr;
};

namespace detail {
// GameObject, named through T so that it only has to be complete where a member template is used.
template <class T>
using GameObjectOf = std::conditional_t<sizeof(T*) != 0, GameObject, void>;
}  // namespace detail

template <class T>
T* Component::GetComponent() const {
    return static_cast<const detail::GameObjectOf<T>*>(gameObject_)->template GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return static_cast<const detail::GameObjectOf<T>*>(gameObject_)->template GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return static_cast<const detail::GameObjectOf<T>*>(gameObject_)->template GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return static_cast<const detail::GameObjectOf<T>*>(gameObject_)->template GetComponentInParent<T>(includeInactive);
}

}  // namespace Engine
