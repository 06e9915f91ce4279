#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/StandaloneInputModule.h"

namespace Engine {
namespace {
// In the order they were enabled; destroyed ones read null and are dropped on the next walk.
std::vector<Ref<EventSystem>>& Systems() {
    static std::vector<Ref<EventSystem>> systems;
    return systems;
}
void Drop(const EventSystem* system) {
    std::erase_if(Systems(), [system](const Ref<EventSystem>& s) { return !s || s.Get() == system; });
}
}  // namespace

EventSystem* EventSystem::current() {
    Drop(nullptr);
    return Systems().empty() ? nullptr : Systems().front().Get();
}

BaseInputModule* EventSystem::currentInputModule() const { return GetComponent<BaseInputModule>(); }

void EventSystem::OnEnable() {
    Drop(this);
    Systems().emplace_back(this);
}

void EventSystem::OnDisable() { Drop(this); }

}  // namespace Engine
