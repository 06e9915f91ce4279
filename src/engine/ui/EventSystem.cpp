/*
 * Keeps the enabled event systems in a shared list and lets the front one drive input. Each Update
 * picks an input module from the same object, switches to it if it changed, and lets it process
 * the frame. Selection changes are sent as deselect and select events, and RaycastAll gathers the
 * raycasters' hits and sorts them with RaycastComparer.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/io/Log.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/StandaloneInputModule.h"

namespace Engine {
namespace {
// In the order they were enabled; destroyed ones read null and are dropped on the next walk.
std::vector<Ref<EventSystem>>& Systems() {
    static std::vector<Ref<EventSystem>> systems;
    return systems;
}
// Also removes entries whose object is gone, so passing null only tidies the list.
void Drop(const EventSystem* system) {
    std::erase_if(Systems(), [system](const Ref<EventSystem>& s) { return !s || s.Get() == system; });
}
}  // namespace

EventSystem* EventSystem::current() {
    Drop(nullptr);
    return Systems().empty() ? nullptr : Systems().front().Get();
}

BaseInputModule* EventSystem::currentInputModule() const {
    if (activeModule_ && activeModule_->IsActiveAndEnabled()) return activeModule_.Get();
    auto modules = GetComponents<BaseInputModule>();
    for (auto* m : modules)
        if (m->IsActiveAndEnabled()) return m;
    return modules.empty() ? nullptr : modules.front();
}

void EventSystem::SetSelectedGameObject(GameObject* go, BaseEventData* eventData) {
    if (selecting_) {
        Log::Error("Attempting to select " + (go ? go->Name() : std::string("nothing")) +
                       " while already selecting an object.",
                   this);
        return;
    }
    if (go == currentSelected_.Get()) return;
    BaseEventData fallback;
    BaseEventData& data = eventData ? *eventData : fallback;
    selecting_ = true;
    ExecuteEvents::Execute<IDeselectHandler>(currentSelected_.Get(), data);
    // Changed between the two events: deselect handlers still see the old object as selected,
    // select handlers see the new one.
    currentSelected_ = go;
    ExecuteEvents::Execute<ISelectHandler>(go, data);
    selecting_ = false;
}

bool EventSystem::IsPointerOverGameObject(int32_t pointerId) const {
    BaseInputModule* module = currentInputModule();
    return module && module->IsPointerOverGameObject(pointerId);
}

// Each key counts only when all earlier ones tie. Distance is the one key besides index where the
// smaller value wins.
bool EventSystem::RaycastComparer(const RaycastResult& a, const RaycastResult& b) {
    if (a.canvasRank != b.canvasRank) return a.canvasRank > b.canvasRank;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    if (a.depth != b.depth) return a.depth > b.depth;
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.index < b.index;
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
    results.clear();
    for (BaseRaycaster* raycaster : BaseRaycaster::Raycasters())
        if (raycaster->IsActiveAndEnabled()) raycaster->Raycast(eventData, results);
    // Numbers the hits in the order found. std::sort does not keep equal elements in order, so
    // this index settles full ties the same way each time.
    for (size_t i = 0; i < results.size(); ++i) results[i].index = static_cast<int32_t>(i);
    std::sort(results.begin(), results.end(), RaycastComparer);
}

void EventSystem::OnEnable() {
    // Removed before being appended, so a system appears once and one enabled again goes to the
    // back.
    Drop(this);
    Systems().emplace_back(this);
}

void EventSystem::OnDisable() {
    if (activeModule_) activeModule_->DeactivateModule();
    activeModule_ = nullptr;
    Drop(this);
}

void EventSystem::Start() {
    // A selection made before Start is kept.
    if (firstSelected_ && !currentSelected_) SetSelectedGameObject(firstSelected_.Get());
}

void EventSystem::Update() {
    if (current() != this) return;
    BaseInputModule* module = nullptr;
    // The first module in component order that is enabled, supported and wants to run wins. If
    // there is none, the previous module is still deactivated below.
    for (auto* m : GetComponents<BaseInputModule>())
        if (m->IsActiveAndEnabled() && m->IsModuleSupported() && m->ShouldActivateModule()) {
            module = m;
            break;
        }
    if (module != activeModule_.Get()) {
        // The old module is shut down before the new one starts, and the new one already processes
        // input in this same frame.
        if (activeModule_) activeModule_->DeactivateModule();
        activeModule_ = module;
        if (module) module->ActivateModule();
    }
    if (module) module->Process();
}

}  // namespace Engine
