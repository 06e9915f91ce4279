#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"
#include "engine/ui/EventSystemHandlers.h"

namespace Engine {
class GameObject;
}

namespace Tavro::Utility {

// Shows a placeholder object while the internet is not reachable, checked every second of game time while
// enabled.
class NoInternetPlug : public Engine::Behaviour, public Engine::IPointerDownHandler {
public:
    Engine::Ref<Engine::GameObject> plug;
    // Active only when the project stores its assets in bundles.
    bool forAssetBundlesOnly = false;

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(Engine::PointerEventData& eventData) override;

private:
    void Check();

    Engine::RoutineHandle action;
};

}  // namespace Tavro::Utility
