#pragma once
#include <atomic>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "engine/core/Behaviour.h"
#include "engine/core/Resources.h"
#include "engine/io/Log.h"
#include "tavro/core/TypeNames.h"
#include "tavro/core/services/MainThread.h"
#include "tavro/core/services/ServiceContainer.h"

namespace Tavro {

// Base of the framework's service agents: one live instance per agent class T, made on first use on the
// service container (or by a template instantiated under it). A second instance destroys itself, leaving
// its object alone. An agent that overrides Awake or OnDestroy calls this class's version first.
template <class T>
class AgentObject : public Engine::Behaviour {
public:
    // The live agent, or null. The slot is atomic so that testing it is safe from any thread.
    static T* Instance() { return agent.load(); }
    // A plain reference test, usable from any thread.
    static bool HasAgent() { return agent.load() != nullptr; }

    // Makes the agent on the container when there is none. Scene objects belong to the main thread: from
    // another thread an empty slot is a std::logic_error.
    static void CheckAgent() {
        if (agent.load()) return;
        RequireMainThread();
        T* made = ServiceContainer::AddComponent<T>();
        // Inside a template or scene build its Awake waits for the build to end; it is the agent already.
        T* expected = nullptr;
        agent.compare_exchange_strong(expected, made);
    }

    // Makes the agent from the template at path when there is none; false, with a warning, when no such
    // template exists.
    static bool CheckAgent(const std::string& path) {
        if (agent.load()) return true;
        RequireMainThread();
        const Engine::Template* tpl = FindTemplate(path);
        if (!tpl) return false;
        ServiceContainer::Instantiate(*tpl);
        return true;
    }

    // The same under the service canvas; first among its siblings when add_beginning.
    static bool CheckUIAgent(const std::string& path, bool add_beginning = false) {
        if (agent.load()) return true;
        RequireMainThread();
        const Engine::Template* tpl = FindTemplate(path);
        if (!tpl) return false;
        ServiceContainer::InstantiateUI(*tpl, add_beginning);
        return true;
    }

    // Destroys obj after delay seconds, except the service container itself.
    static void Destroy(Engine::Object* obj, float delay = 0.0f) {
        if (ServiceContainer::IsContainer(obj)) {
            Engine::Log::Error("It is impossible to destroy a service container!");
            return;
        }
        Engine::Object::Destroy(obj, delay);
    }

    void Awake() override {
        T* expected = nullptr;
        if (!agent.compare_exchange_strong(expected, static_cast<T*>(this)) && expected != this) Destroy(this);
    }

    void OnDestroy() override {
        T* self = static_cast<T*>(this);
        agent.compare_exchange_strong(self, nullptr);
    }

protected:
    AgentObject() = default;

    static inline std::atomic<T*> agent{nullptr};

private:
    static void RequireMainThread() {
        if (!MainThread::IsCurrent())
            throw std::logic_error(TypeNames::FullName(typeid(T)) + ": the agent can only be made on the main thread");
    }

    static const Engine::Template* FindTemplate(const std::string& path) {
        const Engine::Template* tpl = Engine::Resources::LoadTemplate(path);
        if (!tpl) Engine::Log::Warning(TypeNames::FullName(typeid(T)) + ": Prefab not found to path " + path);
        return tpl;
    }
};

}  // namespace Tavro
