#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

// Shared between an object and the Refs to it; outlives the object.
struct ObjectLife {
    bool alive = true;
};

// Base of everything the engine owns: game objects, components, assets.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int32_t GetInstanceID() const { return instanceId_; }
    virtual const std::string& Name() const { return name_; }
    virtual void SetName(std::string name) { name_ = std::move(name); }
    // False once destroyed (also while the memory is still held until the end of the frame).
    bool IsAlive() const { return life_->alive; }
    const std::shared_ptr<ObjectLife>& Life() const { return life_; }
    // True from Destroy(obj) without a delay until the destruction at the end of the frame.
    bool IsDestroyPending() const { return destroyPending_; }

    // Destroys at the end of the frame (or after delay seconds of scaled time).
    static void Destroy(Object* obj, float delay = 0.0f);
    static void DestroyImmediate(Object* obj);
    static void DontDestroyOnLoad(Object* obj);

protected:
    // Called by the engine when the object is destroyed; the object's memory may live on until the
    // end of the frame, but it reads as dead from here on.
    virtual void OnDestroyRequested() {}
    void MarkDead() { life_->alive = false; }

    friend class Application;
    friend class GameObject;
    friend class Resources;

private:
    std::shared_ptr<ObjectLife> life_;
    int32_t instanceId_;
    bool destroyPending_ = false;
    std::string name_;
};

// True when p points at a live engine object.
inline bool IsAlive(const Object* p) { return p && p->IsAlive(); }

}  // namespace Engine
