#pragma once
#include <string>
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
    const std::string& Tag() const;
    bool CompareTag(const std::string& tag) const;

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Application;
    GameObject* gameObject_ = nullptr;
};

}  // namespace Engine
