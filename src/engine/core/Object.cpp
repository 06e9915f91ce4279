/*
 * Gives each object a unique instance id and a shared life flag, and hands destruction to
 * Application.
 */
#include "engine/core/Object.h"

#include <atomic>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/scenes/SceneManager.h"

namespace Engine {
namespace {
std::atomic<int32_t> g_nextInstanceId{1};
}

Object::Object() : life_(std::make_shared<ObjectLife>()), instanceId_(g_nextInstanceId.fetch_add(1)) {}

// Refs share this ObjectLife, so they read null even when the object is deleted directly.
Object::~Object() { life_->alive = false; }

void Object::Destroy(Object* obj, float delay) { Application::ScheduleDestroy(obj, delay); }

void Object::DestroyImmediate(Object* obj) { Application::DestroyNow(obj); }

void Object::DontDestroyOnLoad(Object* obj) {
    if (!obj || !obj->IsAlive()) return;
    GameObject* go = dynamic_cast<GameObject*>(obj);
    if (!go)
        if (auto* c = dynamic_cast<Component*>(obj)) go = c->gameObject();
    if (!go) return;
    // The root is what moves, so passing a child or a component carries the hierarchy above it
    // along.
    go = go->Root();
    SceneManager::MoveGameObjectToScene(go, SceneManager::DontDestroyOnLoadScene());
}

}  // namespace Engine
