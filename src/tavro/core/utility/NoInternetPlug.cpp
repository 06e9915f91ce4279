/*
 * Polls reachability through a repeating delayed call and switches the plug object to match. The
 * handle in action ties the methods together: OnEnable starts it, OnDisable stops and clears it,
 * and OnPointerDown reacts only while it runs.
 */
#include "tavro/core/utility/NoInternetPlug.h"

#include "engine/core/GameObject.h"
#include "engine/core/Platform.h"
#include "engine/ui/EventSystem.h"
#include "tavro/core/TavroSettings.h"
#include "tavro/core/services/DelayedCallHandler.h"

namespace Tavro::Utility {

namespace {

bool Offline() { return Engine::Platform::InternetReachability() == Engine::NetworkReachability::NotReachable; }

}  // namespace

void NoInternetPlug::OnEnable() {
    // Returning here leaves action idle, which also turns off the pointer handling.
    if (forAssetBundlesOnly && !TavroSettings::settings().asset_bundle_storage_enabled) return;
    // Sets the plug at once instead of waiting for the repeating call.
    Check();
    Engine::Ref<NoInternetPlug> self = this;
    action = DelayedCallHandler::InvokeRepeating(
        this,
        [self] {
            if (NoInternetPlug* p = self.Get()) p->Check();
        },
        1.0f);
}

void NoInternetPlug::OnDisable() {
    if (action.IsRunning()) DelayedCallHandler::StopDelayedCall(action);
    action = {};
}

void NoInternetPlug::Check() {
    if (Engine::GameObject* go = plug.Get()) go->SetActive(Offline());
}

void NoInternetPlug::OnPointerDown(Engine::PointerEventData&) {
    if (!action.IsRunning() || !Offline()) return;
    if (Engine::EventSystem* system = Engine::EventSystem::current())
        system->SetSelectedGameObject(gameObject());
}

}  // namespace Tavro::Utility
