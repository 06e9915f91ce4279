/*
 * Defines the scene object that owns its components and child objects and answers typed queries
 * over them. AddComponent constructs a component, records its execution order and passes it to
 * AttachComponent, which links it and notifies Application. Queries match by dynamic_cast, so
 * asking for a base class also finds derived components, and they skip components that are no
 * longer alive. Raw pointers handed out here do not own anything.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/scenes/Scene.h"

namespace Engine {

class GameObject final : public Object {
public:
    // Creates a root object in the scene that is being built, else in the active scene.
    static GameObject* Create(std::string name = "GameObject");
    static GameObject* Find(const std::string& name);
    ~GameObject() override;

    Transform* transform() const { return transform_; }
    Scene scene() const;

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component");
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = owned.get();
        if constexpr (std::is_base_of_v<Behaviour, T>) {
            // T is known only here, so its order is stored now, before AttachComponent lets
            // Application see the component.
            static_cast<Behaviour*>(raw)->executionOrder_ = detail::ExecutionOrderOf<T>();
        }
        AttachComponent(std::move(owned));
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        // Components are tested in the order they were added, so the first match wins; the
        // transform is at the front.
        for (auto& c : components_)
            if (c->IsAlive())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (c->IsAlive())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Searches this object first, then each child's whole subtree in sibling order. Unless
    // inactive objects are included, an inactive one ends the search of its branch, and an
    // inactive ancestor makes the result null at once.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* child : Children())
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        // Starts at this object and climbs to the root. An inactive level is passed over, not a
        // reason to stop: an active parent of an inactive object is still asked.
        for (const GameObject* go = this; go; go = go->Parent())
            if (includeInactive || go->ActiveInHierarchy())
                if (auto* t = go->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    void SetActive(bool value);
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;

    int Layer() const { return layer_; }
    void SetLayer(int layer);
    // Layer changes of all objects so far: systems that cache layers look again when it moves.
    static uint64_t LayerChanges();
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }

    // Hierarchy (the transform forwards here).
    GameObject* Parent() const { return parent_; }
    std::vector<GameObject*> Children() const;
    // Counts the entries as stored, as Child does, so both may include an object that Children()
    // leaves out because it is no longer alive.
    size_t ChildCount() const { return children_.size(); }
    GameObject* Child(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    GameObject* Root();

private:
    friend class Application;
    friend class SceneManager;
    friend class Transform;
    explicit GameObject(std::string name);

    void AttachComponent(std::unique_ptr<Component> component);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        // Each level repeats this test, so an inactive child drops out with everything below it.
        if (!includeInactive && !ActiveInHierarchy()) return;
        // Adds to one shared list, giving a parent's components before those of its children.
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (auto& child : children_) child->CollectInChildren<T>(out, includeInactive);
    }

    // Points into components_, which owns the transform; it is set once in the constructor.
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    // Owning list in sibling order; an object with a parent is held here, a root by its scene.
    std::vector<std::unique_ptr<GameObject>> children_;
    GameObject* parent_ = nullptr;
    // Meaningful on a root only; children find their scene through the root.
    int sceneHandle_ = 0;
    // The object's own switch. Whether it is effectively active also depends on each ancestor's,
    // see ActiveInHierarchy.
    bool activeSelf_ = true;
    bool destroying_ = false;  // its destruction callbacks are running
    int layer_ = 0;
    std::string tag_ = "Untagged";
};

}  // namespace Engine
