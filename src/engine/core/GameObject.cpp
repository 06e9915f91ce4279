/*
 * Builds game objects and keeps their tree, owning scene and active state consistent. A parent
 * owns its children through unique_ptr and hands a root's ownership to SceneManager, so
 * reparenting moves that ownership from one holder to the other. Whenever an object's effective
 * active state changes, Application is told after the flags and links are updated. The Component
 * members that need the full GameObject type are defined at the end.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Assert.h"
#include "engine/io/Log.h"
#include "engine/scenes/SceneManager.h"

namespace Engine {

GameObject::GameObject(std::string name) {
    SetName(std::move(name));
    auto t = std::unique_ptr<Transform>(new Transform());
    t->gameObject_ = this;
    // The transform is the first entry of components_, which owns it. It is added directly, not
    // through AttachComponent, so Application is not notified of it.
    transform_ = t.get();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

namespace {
uint64_t g_layerChanges = 0;
}  // namespace

void GameObject::SetLayer(int layer) {
    // Setting the same layer again does not move the counter, which would make caching systems
    // look again for nothing.
    if (layer_ == layer) return;
    layer_ = layer;
    ++g_layerChanges;
}

uint64_t GameObject::LayerChanges() { return g_layerChanges; }

GameObject* GameObject::Create(std::string name) {
    // make_unique cannot reach the private constructor, hence the plain new.
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* raw = owned.get();
    SceneManager::AdoptRoot(SceneManager::CreationTarget(), std::move(owned));
    return raw;
}

// Returns the first match of a depth-first search through active objects. Children are pushed in
// order and popped from the back, so among siblings of the same name the last one is found first.
GameObject* GameObject::Find(const std::string& name) {
    // The extra round covers the DontDestroyOnLoad scene, which is searched after the others.
    for (int i = 0; i < SceneManager::SceneCount() + 1; ++i) {
        Scene s = i < SceneManager::SceneCount() ? SceneManager::GetSceneAt(i) : SceneManager::DontDestroyOnLoadScene();
        for (auto* root : s.GetRootGameObjects()) {
            std::vector<GameObject*> stack{root};
            while (!stack.empty()) {
                auto* go = stack.back();
                stack.pop_back();
                // Skipping an inactive object also skips its whole subtree, since nothing below it
                // can be active in the hierarchy.
                if (!go->IsAlive() || !go->ActiveInHierarchy()) continue;
                if (go->Name() == name) return go;
                for (auto& c : go->children_) stack.push_back(c.get());
            }
        }
    }
    return nullptr;
}

// Climbs to the root because only a root's handle counts; SetParent sets a child's handle to 0.
Scene GameObject::scene() const {
    const GameObject* root = this;
    while (root->parent_) root = root->parent_;
    return Scene(root->sceneHandle_);
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    // The back-pointer and the ownership must be in place before Application hears of the
    // component.
    component->gameObject_ = this;
    Component* raw = component.get();
    components_.push_back(std::move(component));
    Application::OnComponentAttached(raw);
}

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* go = this; go; go = go->parent_)
        if (!go->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value || !IsAlive()) return;
    // Under an inactive ancestor the effective state stays inactive either way, so only the flag
    // is stored and no notification follows.
    bool parentActive = !parent_ || parent_->ActiveInHierarchy();
    activeSelf_ = value;
    if (!parentActive) return;
    if (value)
        Application::OnHierarchyActivated(this);
    else
        Application::OnHierarchyDeactivated(this);
}

// Returns a copy, so a caller can change the hierarchy while walking it. Objects no longer alive
// are left out.
std::vector<GameObject*> GameObject::Children() const {
    std::vector<GameObject*> out;
    out.reserve(children_.size());
    for (auto& c : children_)
        if (c->IsAlive()) out.push_back(c.get());
    return out;
}

// Moves the object under another parent, or to the roots when parent is null. The old owner
// releases it, the new one takes it at the end of its list, and only then are the transform and
// the active state brought up to date.
void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    if (destroying_ || !IsAlive() || (parent && (parent->destroying_ || !parent->IsAlive()))) {
        Log::Error("Cannot change the parent of " + Name() + " while it or its new parent is being destroyed.", this);
        return;
    }
    // Making an object a child of its own descendant would cut the pair off from every root and
    // leave them owning each other, so the call returns without changes.
    for (auto* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // World values and the active state depend on the ancestors, so they are read before the links
    // change.
    Vector3 pos = transform_->Position();
    Quaternion rot = transform_->Rotation();
    Vector3 scale = transform_->LossyScale();
    bool wasActive = ActiveInHierarchy();

    // Holds the only ownership between the two lists; leaving the function before it is handed on
    // would destroy the object.
    std::unique_ptr<GameObject> self;
    if (parent_) {
        auto& siblings = parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == this; });
        ENGINE_ASSERT(it != siblings.end(), "a live object is among its parent's children");
        if (it == siblings.end()) return;
        self = std::move(*it);
        siblings.erase(it);
    } else {
        self = SceneManager::ReleaseRoot(this);
        ENGINE_ASSERT(self, "a live root is among its scene's roots");
        if (!self) return;
    }
    if (parent) {
        parent_ = parent;
        sceneHandle_ = 0;
        parent->children_.push_back(std::move(self));
    } else {
        // scene() climbs through parent_, so the old root's scene has to be read before the link
        // is cleared.
        Scene target = Scene(scene().Handle());
        parent_ = nullptr;
        SceneManager::AdoptRoot(target.IsValid() ? target : SceneManager::CreationTarget(), std::move(self));
    }
    transform_->Changed();
    if (worldPositionStays) {
        transform_->SetPosition(pos);
        transform_->SetRotation(rot);
        Vector3 parentScale = parent ? parent->transform_->LossyScale() : Vector3::One();
        // A zero parent scale cannot be divided out, so that axis keeps its world value as the
        // local one. Otherwise a world scale of 6 under a parent scale of 2 becomes a local 3.
        auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : a; };
        transform_->SetLocalScale(
            Vector3(safeDiv(scale.x, parentScale.x), safeDiv(scale.y, parentScale.y), safeDiv(scale.z, parentScale.z)));
    }
    // Notifies only when the move changed the effective state, and last, so that callbacks see the
    // finished hierarchy and transform.
    bool nowActive = ActiveInHierarchy();
    if (wasActive && !nowActive) Application::OnHierarchyDeactivated(this);
    if (!wasActive && nowActive) Application::OnHierarchyActivated(this);
}

int GameObject::SiblingIndex() const {
    if (!parent_) return SceneManager::RootIndex(const_cast<GameObject*>(this));
    auto& siblings = parent_->children_;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return static_cast<int>(i);
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    // A destroyed object has already left its parent's children (or its scene's roots).
    if (destroying_ || !IsAlive()) {
        Log::Error("Cannot change the sibling index of " + Name() + " while it is being destroyed.", this);
        return;
    }
    if (!parent_) {
        SceneManager::SetRootIndex(this, index);
        return;
    }
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == this; });
    ENGINE_ASSERT(it != siblings.end(), "a live object is among its parent's children");
    if (it == siblings.end()) return;
    auto self = std::move(*it);
    siblings.erase(it);
    // The upper bound is the size after removal: moving the first of three siblings to index 5
    // clamps to 2, which inserts it at the end.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, std::move(self));
}

GameObject* GameObject::Root() {
    GameObject* go = this;
    while (go->parent_) go = go->parent_;
    return go;
}

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }
// An attached component has no name of its own: it reports its object's name, and SetName on it
// renames the object.
const std::string& Component::Name() const { return gameObject_ ? gameObject_->Name() : Object::Name(); }
void Component::SetName(std::string name) {
    if (gameObject_)
        gameObject_->SetName(std::move(name));
    else
        Object::SetName(std::move(name));
}
const std::string& Component::Tag() const { return gameObject_->Tag(); }
bool Component::CompareTag(const std::string& tag) const { return gameObject_->CompareTag(tag); }

}  // namespace Engine
